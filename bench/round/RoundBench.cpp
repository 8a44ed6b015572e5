// The round's cost: the scripted playthrough played in the program's own WinMain on the demo folder at
// 640 x 480, once with the software device rasterizing on one thread and once on all; the CPU time of
// the whole process (every thread) between two game frames of the round, as median, 99th percentile
// and the heaviest, the same over the frames that presented a picture (a game behind the clock steps
// without drawing, so all frames mix two kinds), and the wall time from the start to the title.
// With PELMO_ROUND_RECORD set to a file, the one-thread run also records every fiftieth frame of the
// round into it, for `d3d8_replay`.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <d3d8seam.h>

#include "Playthrough.h"
#include "ScratchFolder.h"

namespace {

using namespace playthrough;

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// What the run's process measures, written to a file for the benchmark's process.
struct Measure {
  std::string out;
  std::chrono::steady_clock::time_point start;
  double titleMs = -1, last = -1;
  unsigned long long presents = 0;
  bool inRound = false, written = false;
  int frame = 0, heaviestFrame = 0;
  std::string record;  // where the round's frames are recorded, or none
  int recordedAt = -1;
  static constexpr int kRecordEvery = 50;
  std::vector<double> frames;

  void Frame(PadScript& s) {
    const double now = CpuMs();
    if (titleMs < 0 && s.Log().find("menu: id 1\n") != std::string::npos)
      titleMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const std::string& log = s.Log();
    if (!inRound && log.find("round: step 10\n") != std::string::npos) inRound = true;
    const bool ended = log.find("round: step 34\n") != std::string::npos ||
                       log.find("round: step 41\n") != std::string::npos;
    const unsigned long long presented = d3d8seam::PresentCount(CGraphic::m_pD3DD);
    // Every kRecordEvery-th frame of the round recorded for the rasterizer's replay benchmark.
    if (!record.empty() && inRound && !ended && frame % kRecordEvery == 0 && frame != recordedAt) {
      d3d8seam::RecordFrame(CGraphic::m_pD3DD, record);
      recordedAt = frame;
    }
    if (inRound && !ended && last >= 0) {
      // A drawn frame is written with a minus sign.
      frames.push_back(presented != presents ? -(now - last) : now - last);
      ++frame;
    }
    presents = presented;
    if (ended && !written) {
      written = true;
      std::ofstream file(out);
      file << titleMs << "\n";
      for (double ms : frames) file << ms << "\n";
    }
    last = CpuMs();  // the script's own reading of the log is left out
  }
};

void RoundFrames(benchmark::State& state) {
  const int threads = state.range(0) > 0
                          ? static_cast<int>(state.range(0))
                          : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  support::ScratchFolder folder;
  std::vector<double> frames;
  double titleMs = 0;
  for (auto _ : state) {
    const RunFolder run = PrepareRun(folder.Path().string() + "/run", PELMO_DEMO_DATAT);
    Measure measure;
    measure.out = folder.Path().string() + "/frames.txt";
    // PELMO_ROUND_RECORD: a file to record frames of the one-thread run into (d3d8_replay reads it).
    if (const char* record = std::getenv("PELMO_ROUND_RECORD"); record && threads == 1)
      measure.record = record;
    measure.start = std::chrono::steady_clock::now();
    RunOptions options;
    options.rasterThreads = threads;
    options.everyFrame = [&measure](PadScript& s) { measure.Frame(s); };
    const pid_t pid = StartRun(run, options);
    const int status = FinishRun(pid, 1800000);
    if (status != 0) {
      state.SkipWithError(("the playthrough ended with " + std::to_string(status)).c_str());
      return;
    }
    std::ifstream in(measure.out);
    in >> titleMs;
    frames.clear();
    for (double ms; in >> ms;) frames.push_back(ms);
  }
  if (frames.empty()) return;
  std::vector<double> sorted, drawn;
  for (double& ms : frames) {
    if (ms < 0) drawn.push_back(ms = -ms);
    sorted.push_back(ms);
  }
  std::sort(sorted.begin(), sorted.end());
  std::sort(drawn.begin(), drawn.end());
  auto at = [](const std::vector<double>& v, std::size_t percent) {
    return v.empty() ? 0.0 : v[std::min(v.size() - 1, v.size() * percent / 100)];
  };
  state.counters["threads"] = threads;
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["median_ms"] = at(sorted, 50);
  state.counters["p99_ms"] = at(sorted, 99);
  state.counters["max_ms"] = sorted.back();
  state.counters["heaviest_frame"] =
      static_cast<double>(std::max_element(frames.begin(), frames.end()) - frames.begin());
  state.counters["drawn"] = static_cast<double>(drawn.size());
  state.counters["drawn_median_ms"] = at(drawn, 50);
  state.counters["drawn_p99_ms"] = at(drawn, 99);
  state.counters["to_title_ms"] = titleMs;
}

// 0: as many raster threads as the machine has.
BENCHMARK(RoundFrames)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
