#pragma once
// The still picture a round shows while its course and first hole load: a full-screen picture, a
// logo in the upper left and NOW LOADING... in the big letters near the lower right, pulsing from
// transparent to opaque and back. The round steps and draws it itself in its loading steps; it hangs
// under no parent node.
#include <cstdint>

#include "Game/Inpane/ColorFader.h"
#include "Lib/Scene/PrimitiveNode.h"
#include "Lib/Scene/SceneNode.h"

struct TexRecord;

class CLoadingScreen : public CSceneNode {
 public:
  enum Prim { PRIM_BACKGROUND, PRIM_LOGO, PRIM_TEXT, PRIM_COUNT };
  static constexpr int kTexts = 2;

  CLoadingScreen();
  ~CLoadingScreen() override;

  // The three pictures "inpane/%s.lza" and the primitives they draw on.
  void Load();
  // Arms the pulse (alpha sin(pi x step / 120), from transparent) and the hold.
  void Start();
  // Once per frame of a loading step, before Draw.
  void Step();
  // Background and logo; then, until done, the text at the pulse's colour. Once the hold is let go,
  // the first frame whose alpha is above 0.96 is the text's last.
  void Draw() override;
  void Unload();

  CColorFader m_Fader;
  CPrimitiveNode m_Prim[PRIM_COUNT];
  TexRecord* m_pTex[PRIM_COUNT] = {};
  float m_fDepth;
  std::int32_t m_nText = 0;
  std::uint8_t m_bHold = 0;
  std::uint8_t m_bDone = 0;
};

// The loading text: glyph records (a row of the big-letter cell table, x, y), ended by row -1.
struct LoadingGlyph {
  std::int16_t row, x, y;
};
const LoadingGlyph* LoadingScreen_Text(int n);
