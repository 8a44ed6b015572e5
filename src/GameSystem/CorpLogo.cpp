// The company logo scene.
#include "GameSystem/CorpLogo.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "GameSystem/VoiceQueue.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/PackDir.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/File/Slz.h"
#include "Lib/HiG/HiG.h"
#include "Lib/Memory/AllocID.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/Scene.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/PadManager.h"
#include "Menu/Main/MenuSprite.h"
#include "qmk/qmkBase/qmkDebug.h"

std::int32_t g_nLogoVisits = 0;

namespace {

const char kPack[] = "corplogo/logo.lza";
// Indexed by visit (0 for the first, 1 for every later one), then picture, then file name and
// texture name.
const char* const kPictures[2][2][2] = {
    {{"trial_notice_a.tm2", "trial_notice_a"}, {"trial_notice_b.tm2", "trial_notice_b"}},
    {{"trial_end_a.tm2", "trial_end_a"}, {"trial_end_b.tm2", "trial_end_b"}},
};

}  // namespace

// Fades in over frames 0-59, holds, and fades out over 300-359. Frame 10 gives 14/60 of 255, so
// 59; frame 330 gives 26/60, so 110. The clamps matter at the ends: frame 57 would otherwise reach
// 259 and wrap to 3 in the sprite's byte, and frames after 356 would go negative.
int CCorpLogo::PictureAlpha(int frames) {
  constexpr float kStep = 1.0f / 60.0f;
  if (frames < 60) return static_cast<int>(std::min((frames + 4) * kStep * 255.0f, 255.0f));
  if (frames >= 300 && frames < 360) return static_cast<int>(std::max((356 - frames) * kStep * 255.0f, 0.0f));
  return 255;
}

int CCorpLogo::Init(CForm*) {
  SetAllocID(ID_DEBUG_FORM);
  AppLog("scene 1: the logo\n");
  m_nPhase = kPhaseBlack;
  m_nRequested = -1;
  m_nFrames = 0;
  for (TexRecord*& p : m_apPicture) p = nullptr;
  m_pCameraNode = GAME_NEW CCameraNode;
  m_pCameraNode->SetPriority(-1);
  CScene::GetInstance()->Add(m_pCameraNode);
  g_HiG.SetBgColor(0, 0, 0, 0);

  const std::int32_t mode = SetHeapAllocMode(1);
  std::size_t packedSize = 0;
  g_FileDevice.m_pCurPack = nullptr;
  const std::unique_ptr<std::uint8_t[]> packed = ReadWholeFile(kPack, &packedSize);
  SetHeapAllocMode(mode);
  // A missing file gives size 0, which skips decoding below and leaves both pictures null; the
  // buffer still gets one byte.
  const std::uint32_t size = packed ? SlzData::GetSize(packed.get(), packedSize, 0) : 0;
  std::unique_ptr<std::uint8_t[]> image(new std::uint8_t[size ? size : 1]);
  CPackDir pack;
  const int visit = g_nLogoVisits == 0 ? 0 : 1;
  if (size != 0 && SlzData::Decode(packed.get(), packedSize, image.get(), size, 0) &&
      pack.Attach(image.get(), size)) {
    // Texture_Load finds its files through this pack. The pack and its image are locals, so the
    // device's pointer must be cleared before Init returns or it would dangle.
    g_FileDevice.m_pCurPack = &pack;
    for (int i = 0; i < 2; ++i) m_apPicture[i] = Texture_Load(kPictures[visit][i][0], kPictures[visit][i][1]);
  } else {
    AppLog("logo: \"%s\" is missing or damaged\n", kPack);
  }
  ++g_nLogoVisits;
  g_FileDevice.m_pCurPack = nullptr;

  // Picture a fills the left 128 pixels, picture b the other 512, both the full 448 lines.
  const float x[2] = {0.0f, 128.0f}, w[2] = {128.0f, 512.0f};
  for (int i = 0; i < 2; ++i) {
    CMenuSprite* s = GAME_NEW CMenuSprite;
    MenuItem_SetDepth(s, 100.0f);
    s->Setup(m_apPicture[i], w[i], 448.0f, 1000);
    const float offset[2] = {0.0f, 0.0f}, extent[2] = {w[i], 448.0f};
    s->SetTexRect(offset, extent);
    s->SetPos(x[i], 0.0f);
    s->SetAlpha8(0);
    m_apSprite[i] = s;
  }
  return 0;
}

void CCorpLogo::Step() {
  // A requested phase takes effect at the start of the next Step, with the frame count restarted.
  // The increment below then makes the new phase's first frame 1.
  if (m_nRequested != -1 && m_nRequested != m_nPhase) {
    m_nPhase = m_nRequested;
    m_nRequested = -1;
    m_nFrames = 0;
    if (m_nPhase == kPhaseBlack)
      for (CMenuSprite* s : m_apSprite)
        if (s) s->SetAlpha8(0);
  }
  ++m_nFrames;
  // Confirm on a ready pad jumps a fully shown picture to frame 300, the start of the fade-out.
  // This runs before the switch, so the fade begins in the same call; presses during either fade
  // do nothing.
  for (const CPad& pad : g_PadManager.pads) {
    if (pad.IsReady() && pad.buttons[7] == 1 && m_nPhase == kPhasePictures && m_nFrames > 59 &&
        m_nFrames < 300)
      m_nFrames = 300;
  }
  switch (m_nPhase) {
    case kPhaseBlack:
      if (m_nFrames > 15) m_nRequested = kPhasePictures;
      break;
    case kPhasePictures:
      // Alpha is set only while fading. Frame 59 has already reached 255, so the hold needs no
      // update, and frame 359 leaves it at 0.
      if (m_nFrames < 60 || (m_nFrames >= 300 && m_nFrames < 360)) {
        const int alpha = PictureAlpha(m_nFrames);
        for (CMenuSprite* s : m_apSprite)
          if (s) s->SetAlpha8(static_cast<std::uint8_t>(alpha));
      }
      if (m_nFrames >= 360) m_nRequested = kPhaseDone;
      break;
    case kPhaseDone:
      if (m_nFrames > 15) ChangeScene(2);
      break;
    default:
      break;
  }
}

void CCorpLogo::Update() {
  Step();
  // Tested after Step, so the frame that enters the done phase already draws nothing while it
  // counts towards the scene change.
  if (m_nPhase != kPhaseDone) {
    CScene::GetInstance()->Render();
    for (CMenuSprite* s : m_apSprite)
      if (s) s->Draw();
  }
}

void CCorpLogo::Term(CForm*) {
  SetVoiceStreamVolume(100);
  // The array has four entries but Init fills at most two, so null entries are skipped.
  for (TexRecord*& p : m_apPicture) {
    if (p) Texture_Release(p);
    p = nullptr;
  }
  for (CMenuSprite*& s : m_apSprite) {
    delete s;
    s = nullptr;
  }
  // The scene holds the camera node added in Init, so it is emptied before the node is deleted.
  CScene::GetInstance()->Clear();
  delete m_pCameraNode;
  m_pCameraNode = nullptr;
}
