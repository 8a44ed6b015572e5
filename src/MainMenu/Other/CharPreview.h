#pragma once
// The golfer preview of the golfer select screens: the golfer under the cursor stands as an animated
// model on the club-house scene. Two model slots double-buffer it: the loader's job reads the next
// golfer into one while the other stays shown, and the next frame swaps them. A stock golfer's colour
// change slides the model out, swaps its textures and slides it back in.
#include <cstdint>

#include "Lib/Scene/ModelNode.h"
#include "qmk/console/VuMath.h"

class CAlphaTestNode;
class CSceneNode;

class CharPreviewModel : public CModelNode {
 public:
  CharPreviewModel();
  // Releases the slot, then the node.
  ~CharPreviewModel() override;
  // Gives the model back: a stock golfer's textures first (they live in the preview's buffers), a
  // custom golfer's plug-ins in its cache context; cache context 0, character -1.
  void ReleaseSlot();

  std::uint32_t m_nCacheContext;
  std::int32_t m_nCharacter;
};

struct CharPreview {
  std::int32_t m_nCharacter;
  std::uint32_t m_nVariant;
  CharPreviewModel* m_apSlot[2];
  std::uint8_t* m_apAnime[2];
  std::uint8_t* m_apRawPack[2][4];
  std::uint8_t* m_apDecoded[2][2];
  std::int32_t m_nSlideState;
  std::int32_t m_nSlideCounter;
  std::uint32_t m_nCurrentSlot;
  std::uint8_t m_bAbort;
  std::uint8_t m_bIdle;
  std::uint8_t m_bSwapPending;
  Vector4 m_vCameraPosition;
  CAlphaTestNode* m_pAlphaTest;
  // Sizes of the buffers above, so that damaged data is read within them.
  std::uint32_t m_anAnimeSize[2];
  std::uint32_t m_anRawSize[2][4];
  std::uint32_t m_anDecodedSize[2][2];
};

// The one preview (null while none exists).
extern CharPreview* g_pCharPreview;

constexpr int kCharPreviewStockGolfers = 13;

void CharPreview_Create();
void CharPreview_Destroy();
void CharPreview_Setup();
void CharPreview_Update(std::int32_t character, std::uint32_t variant, bool show);
// The loader's mode-3 job: true when the loader is to leave the mode.
bool CharPreview_LoadJob();
void CharPreview_Rotate();
void CharPreview_Reset();
void CharPreview_Detach();
// The node the preview hangs under: club-house layer 2 unless another is set (null: layer 2 again),
// for a harness that draws the preview without the club house.
void CharPreview_SetLayer(CSceneNode* layer);
