#pragma once
// The club font of "Inpane_ClubFont", one row of 27 glyphs: the lie pane writes its percentages
// with it and the club pane the club's name and distance.
#include "Game/Inpane/Sub/InpaneLetters.h"

constexpr int kClubFontGlyphs = 27;
extern const SpriteGlyph kClubFont[kClubFontGlyphs];
// A "1" keeps an 11-pixel cell; the rows run from 0.05 to 1.0 of the texture.
extern const SpriteFontStyle kClubFontStyle;
