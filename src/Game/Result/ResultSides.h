#pragma once
// The result of the two-side modes (best ball, foursome): the sides' windows with their members'
// faces, "VS" between them, each side's total to par in big letters and a win, lose or draw banner
// over each window.
#include <cstddef>
#include <cstdint>

#include "Game/Result/ResultCore.h"

// "+3", "-2", "@0".
void ResultSides_TotalText(int total, char* out, std::size_t size);
// The left edges of a side's member faces (1-3 members) from the side's face column.
int ResultSides_FaceOffsets(int members, float* out);

class CResultSides : public CResultCore {
 public:
  static constexpr int kSpriteCount = 12;
  static constexpr int kVs = 1, kWindow = 2, kFace = 4, kBanner = 10;
  static constexpr int kMembers = 3;
  static constexpr int kGlyphSlots = 6;

  ~CResultSides() override;

  void Load() override;
  void Show() override { StandardShow(); }
  void Hide() override { StandardHide(); }
  void Open() override;
  void OpenTick() override;
  void Close() override { StandardClose(); }
  void Animate(int direction) override { StandardAnimate(direction); }
  bool IsAnimDone() override { return StandardIsAnimDone(); }
  void Refresh() override;
  // The banner's colour: the winner's cycles, the loser's is dark, a draw leaves both white.
  std::uint32_t BannerColor(int side) const;

  std::int32_t m_anTotal[2] = {};
  std::int32_t m_anMembers[2] = {};
  std::int32_t m_anMember[2][kMembers] = {};
  TexRecord* m_pFace[2][kMembers] = {};
  const char* m_szBanner[2] = {};  // the banner pictures chosen at load

 protected:
  explicit CResultSides(const char* title);

 private:
  const char* m_szTitle;
};

class CResultBestBall : public CResultSides {
 public:
  CResultBestBall() : CResultSides("BestBall_Title") {}
};

class CResultForeSome : public CResultSides {
 public:
  CResultForeSome() : CResultSides("FourSome_Title") {}
};
