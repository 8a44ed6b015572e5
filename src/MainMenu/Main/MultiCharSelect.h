#pragma once
// The golfer selection for several players (menu id 14): the players of the line-up take turns on
// the golfer grid and the equipment, each on their own controller (a computer golfer's turn on any);
// the last player's confirm leads to the course selection, cancel on the first player back to the
// player or team set-up. It shares the one-player screen's grid and preview; its info panel shows a
// computer player's strength.
#include <cstdint>

#include "MainMenu/Main/CharSelect.h"

// Colour number of player p on golfer `chara`: `start` when no player before p on the same golfer
// holds it, else the first free one above, else the first free one below.
int MultiCharSelect_FreeColour(int chara, int p, int start, const std::int16_t charas[4],
                               const std::int16_t colours[4]);

// The screen's sprite rows: the grid, the info panel with a computer player's back and frame, the
// highlight, the name plate, the strength labels and the colour badges.
const CharSelectShape& MultiCharSelectShape();

class CMultiCharSelect : public CCharSelect {
 public:
  CMultiCharSelect() : CCharSelect(MultiCharSelectShape()) { m_bSeveral = true; }

  void HandleGolferPad() override;
  void HandleItemPad() override;
  int GetNextMenu(int mode) const override;
  void Finish() override;

  // The controller may take the current player's turn.
  bool MayOperate(int c) const;
  // Player p's turn begins on the golfer grid (its colour, golfer cell, label and equipment).
  void BeginTurn(int p);
  // Checks the current player's colour number on the golfer under the cursor, from start.
  void CheckColour(int start);

 protected:
  virtual void Sound(int bank, int id);

 private:
  int ReadGolferPad(int c);
  int ReadItemPad(int c);
};
