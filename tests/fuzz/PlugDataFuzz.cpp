// Fuzz target: model images in the low arena, parsed, and every reachable plug bound to a plug-in
// (micro, hierarchy, animation, camera, morph, skin) run as the model object runs it: set-up in kind order
// with argument records, two frames of codes 2 and 3, a re-register and the end.
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Addr32.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/Utillty/HiError.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPlugAnime.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugCamera.h"
#include "Lib/HiP/HiPlugHrchy.h"
#include "Lib/HiP/HiPlugMicro.h"
#include "Lib/HiP/HiPTrackData.h"
#include "Lib/HiP/HiPlugMorph.h"
#include "Lib/HiP/HiPlugTim2.h"
#include "Lib/HiP/HiTim2Data.h"
#include "Lib/Memory/MainHeap.h"

namespace {

void Quiet(const char*) {}

// The model object's kind order; kinds it does not know come last.
int KindRank(const HiGPlugBlock* plug) {
  static const std::uint8_t kOrder[] = {HIG_KIND_MICRO,   HIG_KIND_TIM2,     HIG_KIND_SHAPE,  HIG_KIND_HRCHY,
                                        HIG_KIND_ANIME,   HIG_KIND_SKIN,     HIG_KIND_CAMERA, HIG_KIND_MORPH,
                                        HIG_KIND_UVANIME, HIG_KIND_SHOWANIME};
  const auto kind = static_cast<std::uint8_t>(plug->type.word0 >> 16);
  const auto* at = std::find(std::begin(kOrder), std::end(kOrder), kind);
  return static_cast<int>(at - std::begin(kOrder));
}

// Every plug reachable from the header's entries, once each.
void Collect(HiGPlugBlock* plug, std::vector<HiGPlugBlock*>& out, int depth) {
  if (plug == nullptr || depth > 300 || std::find(out.begin(), out.end(), plug) != out.end()) return;
  out.push_back(plug);
  HiGRef* ref = HiGPlugRefs(plug) + plug->dataRefs;
  for (int k = 0; k < plug->plugRefs; ++k)
    Collect(static_cast<HiGPlugBlock*>(HiGGetRefBlock(&ref[k])), out, depth + 1);
}

// The owner's argument record of a plug, from the heap (freed by the caller).
void* ArgsFor(HiGPlugBlock* plug, std::uint8_t choice) {
  void* args = HiMemAlloc(128, __FILE__, __LINE__);
  if (args == nullptr) return nullptr;
  switch (static_cast<std::uint8_t>(plug->type.word0 >> 16)) {
    case HIG_KIND_MICRO:
      *static_cast<HiPMicroArgs*>(args) = HiPMicroArgs{choice % 20, 1000.0f, 100000.0f};
      break;
    case HIG_KIND_HRCHY: {
      auto* root = reinterpret_cast<Matrix4*>(static_cast<std::uint8_t*>(args) + 16);
      MatUnit(*root);
      *static_cast<HiPHrchyArgs*>(args) =
          HiPHrchyArgs{addr32::ToAddr(root), static_cast<std::uint8_t>(choice & 1), {}};
      break;
    }
    case HIG_KIND_SHAPE: {
      // Set-up mode (0 per shape, 1 per geometry, 2 one shared packet), drawing variant, double
      // buffer, flip, half, texture-matrix animation.
      std::memset(args, 0, 128);
      auto* w = static_cast<std::uint32_t*>(args);
      w[0] = (choice >> 5) % 3u;
      w[1] = choice % 9u;
      static_cast<std::uint8_t*>(args)[8] = choice & 8 ? 1 : 0;
      static_cast<std::uint8_t*>(args)[9] = 1;
      static_cast<std::uint8_t*>(args)[16] = choice & 16 ? 1 : 0;
      break;
    }
    case HIG_KIND_ANIME:
      *static_cast<HiPAnimeArgs*>(args) = HiPAnimeArgs{choice * 7u, 1, 0};
      break;
    case HIG_KIND_UVANIME:
    case HIG_KIND_SHOWANIME:
      *static_cast<HiPTrackArgs*>(args) = HiPTrackArgs{choice * 11u, choice & 1u, 0};
      break;
    case HIG_KIND_TIM2:
      // As the model object does: the pictures are its to give, never addresses from the file.
      Tim2DataView(HiGGetPlugData(plug, 0x00090101, 0x01000001)).Relocate();
      for (int i = 0, n = HiTim2_GetEntryCount(plug); i < n; ++i) {
        HiTim2_SetImage(plug, i, nullptr, 0);
        HiTim2_SetClutAnime(plug, i, nullptr, 0);
      }
      break;
    case HIG_KIND_MORPH:
      *static_cast<HiPMorphArgs*>(args) = HiPMorphArgs{choice * 3u, choice & 32 ? 1u : 0u, 0};
      break;
    case HIG_KIND_CAMERA: {
      auto* name = static_cast<char*>(args) + 64;
      std::strcpy(name, "cam_b");
      *static_cast<HiPCameraArgs*>(args) = HiPCameraArgs{
          choice * 5u, 1, 0, static_cast<std::uint8_t>(choice & 1), {}, addr32::ToAddr(name), choice % 3};
      break;
    }
    default:
      break;
  }
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kMax = 1u << 20, kPage = 4096;
  static std::uint8_t* const arena = [] {
    auto* base = static_cast<std::uint8_t*>(addr32::ReserveLowArena(kMax + 2 * kPage));
    if (base) mprotect(base + kMax + kPage, kPage, PROT_NONE);
    if (!GetMainHeap()) InitMemory();
    Vu1PacketBufInit(HIDMA_HEAP_SIZE, HIDMA_SCRATCH_SIZE, HIDMA_FRAME_SIZE, 1);
    HiP_RegisterPlugins();
    return base;
  }();
  if (!arena || size < 2 || size > kMax) return 0;
  HiSetErrorCallback(Quiet);
  // The last byte steers the switches and the argument records; the rest is the image.
  const std::uint8_t choice = data[size - 1];
  size -= 1;
  auto* image = reinterpret_cast<std::uint8_t*>(
      reinterpret_cast<std::uintptr_t>(arena + kMax + kPage - size) & ~std::uintptr_t{15});
  std::memcpy(image, data, size);
  const auto imageSize = static_cast<std::uint32_t>(size);
  HiPlugCache_ClearAll();
  SetHiPlugCacheMode(choice & 2 ? 1 : 0);
  HiPlug_SetMotionAtLoad(choice & 4 ? 0 : 1);
  HiDma_SwapBuffer();
  if (HiGParseData(image, imageSize) == HIG_OK) {
    std::vector<HiGPlugBlock*> plugs;
    const auto* header = reinterpret_cast<const HiGDataHeader*>(image);
    for (std::uint32_t i = 1; i < header->rows; ++i) {
      const auto* entry = reinterpret_cast<const HiGDataEntry*>(image + 16 * i);
      if (entry->block != 0) Collect(static_cast<HiGPlugBlock*>(addr32::FromAddr(entry->block)), plugs, 0);
    }
    std::stable_sort(plugs.begin(), plugs.end(),
                     [](const HiGPlugBlock* a, const HiGPlugBlock* b) { return KindRank(a) < KindRank(b); });
    std::vector<void*> args;
    for (HiGPlugBlock* plug : plugs) {
      args.push_back(ArgsFor(plug, choice));
      plug->args = addr32::ToAddr(args.back());
    }
    auto run = [&](int code) {
      for (HiGPlugBlock* plug : plugs) {
        if (HiGPlugFunc func = HiGGetPlugFunc(plug)) func(plug, code);
      }
    };
    run(HIG_PROCESS_INIT);
    for (int frame = 0; frame < 2; ++frame) {
      run(HIG_PROCESS_PRE_CALC);
      run(HIG_PROCESS_POST_CALC);
    }
    for (HiGPlugBlock* plug : plugs) {
      if (HiGGetPlugFunc(plug) != &HiPlugMorph) continue;
      HiPlugMorph_Reset(plug);
      HiPlugMorph_Rebind(plug);
    }
    run(HIG_PROCESS_RELOAD);
    run(HIG_PROCESS_END);
    for (void* a : args) HiMemFree(a);
  }
  HiPlugCache_ClearAll();
  HiGForgetData(image);
  return 0;
}
