#pragma once
// The golfer face pane: along the left and right edges one block per player of the round, with the
// golfer's face, a coloured player tag that pulses for the player on turn, a tag for computer
// golfers, the vitality gauge, the standing in the game mode's form and the strokes on the hole.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"

struct PlayerSnapshot;

class CInpaneChara : public CInpaneCore {
 public:
  static constexpr int kTags = 4;
  static constexpr int kPolys = 7;
  static constexpr int kPlayers = 4;
  static constexpr int kFaceSize = 48;
  enum { POLY_TEXT, POLY_FACE0, POLY_COM = 5, POLY_GAUGE = 6 };

  CInpaneChara();
  ~CInpaneChara() override;

  void Load() override;
  void Show() override;
  void Hide() override;
  void PostDraw() override;
  void Open() override;
  void OpeningStep() override { CommonOpeningStep(); }
  void OpenTick() override { m_nPulse = (m_nPulse + 1) % 90; }
  void Close() override;
  // The hiding closing step; the tag keeps pulsing while the pane closes.
  void ClosingStep() override;
  void Animate(bool closing) override;
  bool IsAnimDone() override;
  void Refresh() override;

  void ResetSlides();
  void PlaceTag(std::int16_t i);
  void SetupUVs();
  void LoadFaces();
  void UpdateFaces();
  void UpdateTexts();
  void UpdateGauges();
  void UpdateComTags();
  void UpdateTags();

  // Players of the round, at most four.
  static int PlayerCount();
  // The block slot of player i: slot i, in a round of two players slot 2i.
  static int BlockSlotOf(int player, int count);
  // The face file and texture name of a golfer; a custom golfer's face number outside 0-99, or a
  // custom golfer without a look, takes the face for empty slots.
  static void FaceNames(int chara, int variant, char* file, int fileSize, char* name, int nameSize);
  static void EmptyFaceNames(char* file, int fileSize, char* name, int nameSize);
  // The texts of a player's block by the game mode; empty when the block shows none.
  static void StandingText(char* out, int size, int player, const PlayerSnapshot& snap, int dispMode);
  static void StrokeText(char* out, int size, int player, const PlayerSnapshot& snap);
  // The gauge fill's colour: red below 25, orange below 70, green from 70.
  static std::uint32_t GaugeColor(float g);
  // The tag's scale: up to 1.25 over the first 30 of every 90 frames for the player on turn.
  static float TagScale(int pulse, bool onTurn);

  TexRecord* m_RetiredFace[kPlayers] = {};
  std::int32_t m_nPulse = 0;
};

CInpaneCore* InpaneChara_Make();
