/*
 * Connects the console's DMA and store-image calls to the drawing code by registering two constant
 * tables of function pointers. The tables have static storage, so the addresses handed over stay
 * valid for the whole run.
 */
#include "qmk/qmkApp/DrawingPath.h"

#include <cstddef>
#include <cstdint>

#include "qmk/Graphic/Graphic.h"
#include "qmk/Gs/GifWalker.h"
#include "qmk/Gs/GsInterpreter.h"
#include "qmk/Gs/VifWalker.h"
#include "qmk/console/ConsoleDma.h"
#include "qmk/console/GsEnvironment.h"
#include "qmk/qmkApp/FrameSkip.h"

namespace {

constexpr DmaDrawingPath kGsPath{FrameSkipDecide, GsSetDrawingMode, GsGetDrawingMode, GsBeginTransfer,
                                 GsEndTransfer,   VifTransfer,      GifTransfer};

bool TextureReadBackSize(std::uint32_t block, std::size_t* bytes) {
  const TexInfo* info = CGraphic::m_Texture.GetTexInfo(block);
  // Zero divisors are refused before the divisions below; w 256, h 128, nDivX 2 and nDivY 1 give
  // 128 * 128 * 4 = 65,536 bytes.
  if (info == nullptr || info->nDivX == 0 || info->nDivY == 0) return false;
  // Rows of up to four bytes a texel.
  *bytes = static_cast<std::size_t>(info->w / info->nDivX) * (info->h / info->nDivY) * 4;
  return true;
}

void TextureReadBack(std::uint32_t block, void* destination) {
  CGraphic::m_Texture.ReadBack(block, destination);
}

constexpr GsTextureSource kTextures{TextureReadBackSize, TextureReadBack};

}  // namespace

void InstallDrawingPath() {
  ConsoleDmaSetDrawingPath(&kGsPath);
  GsSetTextureSource(&kTextures);
  InstallFramePacingHooks();
}
