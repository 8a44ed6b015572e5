// Time of the golfer editor's preview work on the loader's job: a whole rebuild of one preview slot
// (unload, every texture, the core, the animation, the mark), as a change of sex or build asks, and a
// change of one texture (the shoes), as most choices ask. The demo golfer's files stand for a golfer;
// the cache holds them after the first round, so the figures are the model's set-up, not the disk.
#include <benchmark/benchmark.h>

#include <string>

#include "CharEditFiles.h"
#include "Lib/HiG/HiMem.h"
#include "MainMenu/CharEdit/CharEditPreview.h"
#include "MainMenu/CharEdit/CharEditSelection.h"
#include "ModelDrawEnv.h"

namespace {

// The demo golfer's files written, the previews and the cache made, slot 0 ready to run.
bool StartPreviews(support::ModelDrawEnv& env, benchmark::State& state) {
  if (!env.Start()) {
    state.SkipWithError(env.Failure().c_str());
    return false;
  }
  for (const auto& [path, data] : demo::CharEditGolferFiles()) env.WriteFile(path, data);
  CharEdit_InitPreviews();
  CharEditLoaderState& st = CharEdit_Loader();
  st.cacheLimit = 64u << 20;
  st.currentSlot = 0;
  st.skip = 0;
  for (int s = 0; s < 2; ++s) CharEdit_ResetPreviewCache(s);
  return true;
}

CharaLook LookWithShoes(int shoes) {
  CharEditSelection sel;
  CharEdit_InitSelection(&sel);
  sel.choices[sel.sex][CHAREDIT_ROW_SHOES] = shoes;
  CharaLook look;
  CharEdit_BuildLook(sel, &look);
  return look;
}

void RunSlot0() {
  CharEdit_LoaderStep(0);
  CharEdit_Loader().slotState[0] = 0;
}

void BM_CharEditFullRebuild(benchmark::State& state) {
  support::ModelDrawEnv env;
  if (!StartPreviews(env, state)) return;
  const CharaLook look = LookWithShoes(CharEdit_GetChoiceMin(0, CHAREDIT_ROW_SHOES));
  std::size_t requests = 0;
  for (auto _ : state) {
    CharEdit_ResetPreviewCache(0);
    CharEdit_QueuePreview(look, 0);
    requests = CharEdit_Loader().lists[0].size();
    RunSlot0();
  }
  if (CharEdit_Loader().shownSex != look.sex) state.SkipWithError("the golfer was not marked");
  CharEdit_DestroyPreviews();
  state.counters["requests"] = static_cast<double>(requests);
}
BENCHMARK(BM_CharEditFullRebuild)->Unit(benchmark::kMillisecond);

void BM_CharEditTextureChange(benchmark::State& state) {
  support::ModelDrawEnv env;
  if (!StartPreviews(env, state)) return;
  const int lo = CharEdit_GetChoiceMin(0, CHAREDIT_ROW_SHOES);
  const CharaLook looks[2] = {LookWithShoes(lo), LookWithShoes(lo + 1)};
  CharEdit_QueuePreview(looks[0], 0);
  RunSlot0();
  // The shoes' texture is there to be read.
  CharEdit_QueuePreview(looks[1], 0);
  const std::string shoes = CharEdit_Loader().lists[0].front().path;
  RunSlot0();
  std::uint32_t size = 0;
  std::uint8_t* data = CharEdit_ReadFileCached(shoes.c_str(), &size);
  if (!data) state.SkipWithError(("no shoes texture " + shoes).c_str());
  HiMemFree(data);
  int n = 1;
  std::size_t requests = 0;
  for (auto _ : state) {
    n = 1 - n;
    CharEdit_QueuePreview(looks[n], 0);
    requests = CharEdit_Loader().lists[0].size();
    RunSlot0();
  }
  if (requests != 1) state.SkipWithError("a shoes change is not one texture request");
  CharEdit_DestroyPreviews();
  state.counters["requests"] = static_cast<double>(requests);
}
BENCHMARK(BM_CharEditTextureChange)->Unit(benchmark::kMicrosecond);

}  // namespace
