#pragma once
// The item pane: announces that an equipped item of the golfer gained experience. The item's icon
// slides in from the right edge, a banner grows beside it in the cycling colours, and both fade
// out; items that gain at the same moment wait in a queue of four.
#include <cstdint>

#include "Game/Inpane/InpaneCore.h"

class CInpaneItem : public CInpaneCore {
 public:
  static constexpr int kPolys = 2;
  static constexpr int kQueue = 4;
  static constexpr int kEmpty = 4;  // a free place of the queue
  enum { POLY_BANNER, POLY_ICON };

  CInpaneItem();
  ~CInpaneItem() override;

  void Load() override;
  void Show() override;
  void Hide() override;
  void Open() override;
  void OpeningStep() override { CommonOpeningStep(); }
  void OpenTick() override;
  void Close() override;
  // The plain form: a closed item pane keeps its nodes attached.
  void ClosingStep() override { CommonClosingStep(); }
  void Animate(bool closing) override;
  bool IsAnimDone() override;
  void Refresh() override;
  // An equipped-item slot (0-3) to announce; a fifth waiting item is dropped.
  void AddItem(int slot) override;
  // Empties the queue and hides an announcement under way.
  void ClearItems() override;

  void ResetSlides();
  void PlaceSprite(std::int16_t i);
  void SetupUVs();
  void UpdateDisplay();

  std::int32_t m_nItemQueue[kQueue] = {kEmpty, kEmpty, kEmpty, kEmpty};
  std::int32_t m_nItemFrame[kQueue] = {};
  TexRecord* m_ItemTex[kQueue] = {};
};

CInpaneCore* InpaneItem_Make();
