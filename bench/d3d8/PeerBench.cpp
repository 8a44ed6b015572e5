// Our Direct3D 8 device against the system's software OpenGL rasterizer on the same scenes, at 1,
// 2, 4 and 8 threads. Each iteration draws the scene on both, in turns, so the machine's load
// falls on both alike; the table at the end gives both times and their ratio (ours / peer), in wall
// time and in CPU time summed over all threads of the process (the other side's threads sleep meanwhile).
// `--check` draws every scene once on both and compares the pictures instead.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <time.h>

#include "GlesRenderer.h"
#include "OurRenderer.h"
#include "PeerScenes.h"

namespace {

constexpr int kThreadCounts[] = {1, 2, 4, 8};

struct Result {
  double ours = 0, peer = 0;        // wall seconds per scene
  double oursCpu = 0, peerCpu = 0;  // CPU seconds per scene, all threads
};
std::map<std::pair<std::string, int>, Result> g_results;

std::string LoadAverage() {
  std::ifstream f("/proc/loadavg");
  std::string a, b, c;
  f >> a >> b >> c;
  return a + " " + b + " " + c;
}

// <chrono> does not compile under the build's execution character set.
double Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
double CpuNow() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

int TaskCount() {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator("/proc/self/task")) n += e.is_directory();
  return n;
}

void Compare(benchmark::State& state, const peer::Scene& scene, int threads) {
  std::string error;
  const int tasksBefore = TaskCount();
  auto gl = peer::GlesRenderer::Open(threads, &error);
  // The driver's own threads, to show that the thread count reached it.
  const int peerThreads = TaskCount() - tasksBefore;
  if (!gl) {
    state.SkipWithError(error.c_str());
    return;
  }
  peer::OurRenderer ours(threads);
  ours.Draw(scene);  // warm both up: texture caches, shader compilation
  gl->Draw(scene);
  double oursTotal = 0, peerTotal = 0, oursCpu = 0, peerCpu = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    double t[2], c[2];
    for (int k = 0; k < 2; ++k) {
      const bool runOurs = (k == 0) == oursFirst;
      const double start = Now(), cpuStart = CpuNow();
      if (runOurs)
        ours.Draw(scene);
      else
        gl->Draw(scene);
      t[runOurs ? 0 : 1] = Now() - start;
      c[runOurs ? 0 : 1] = CpuNow() - cpuStart;
    }
    oursFirst = !oursFirst;
    oursTotal += t[0];
    peerTotal += t[1];
    oursCpu += c[0];
    peerCpu += c[1];
    state.SetIterationTime(t[0] + t[1]);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = oursTotal / n * 1e3;
  state.counters["peer_ms"] = peerTotal / n * 1e3;
  state.counters["peer_threads"] = peerThreads;
  state.counters["ratio"] = peerTotal > 0 ? oursTotal / peerTotal : 0;
  state.counters["cpu_ratio"] = peerCpu > 0 ? oursCpu / peerCpu : 0;
  g_results[{scene.name, threads}] = {oursTotal / n, peerTotal / n, oursCpu / n, peerCpu / n};
}

// Rasterization rules and rounding differ a little between the two, and a minified point-sampled
// texture turns a tiny coordinate difference into another texel: a picture passes when few pixels
// differ by more than 24 or when every 8 x 8 block's mean colour is within 32 (a minified ground aliases
// differently on both). A wrong state (no x2, no blend) moves
// whole blocks.
int WorstBlockMean(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int worst = 0;
  for (int by = 0; by < peer::kHeight; by += 8)
    for (int bx = 0; bx < peer::kWidth; bx += 8)
      for (int s = 0; s < 24; s += 8) {
        int sum = 0;
        for (int y = by; y < by + 8; ++y)
          for (int x = bx; x < bx + 8; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * peer::kWidth + x;
            sum += static_cast<int>(a[i] >> s & 255) - static_cast<int>(b[i] >> s & 255);
          }
        worst = std::max(worst, std::abs(sum) / 64);
      }
  return worst;
}
int Check() {
  int failures = 0;
  std::string error;
  auto gl = peer::GlesRenderer::Open(1, &error);
  if (!gl) {
    std::printf("peer unavailable: %s\n", error.c_str());
    return 0;
  }
  peer::OurRenderer ours(1), ours8(8);
  std::printf("%-22s %10s %10s %8s %10s %18s\n", "scene", "differ>24", "share", "max", "block_max",
              "ours_hash");
  for (const auto& scene : peer::Scenes()) {
    ours.Draw(scene);
    gl->Draw(scene);
    ours8.Draw(scene);
    const auto a = ours.Pixels(), b = gl->Pixels();
    // Our picture does not depend on the thread count.
    const bool sameOnThreads = ours8.Pixels() == a;
    std::uint64_t hash = 1469598103934665603ull;
    for (auto p : a) hash = (hash ^ p) * 1099511628211ull;
    int differ = 0, worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      int d = 0;
      for (int s = 0; s < 24; s += 8)
        d = std::max(d, std::abs(static_cast<int>(a[i] >> s & 255) - static_cast<int>(b[i] >> s & 255)));
      worst = std::max(worst, d);
      differ += d > 24;
    }
    const double share = static_cast<double>(differ) / static_cast<double>(a.size());
    const int block = WorstBlockMean(a, b);
    const bool ok = (share < 0.02 || block <= 32) && sameOnThreads;
    failures += !ok;
    std::printf("%-22s %10d %9.3f%% %8d %10d %18llx %s%s\n", scene.name.c_str(), differ, share * 100, worst,
                block, static_cast<unsigned long long>(hash), ok ? "ok" : "DIFFERENT",
                sameOnThreads ? "" : " (8 threads differ from 1)");
  }
  return failures ? 1 : 0;
}

void PrintTable() {
  if (g_results.empty()) return;
  std::printf("\nload average after the run: %s\n", LoadAverage().c_str());
  std::printf("%-22s %7s %10s %10s %7s %12s %12s %9s\n", "scene", "threads", "ours_ms", "peer_ms", "ratio",
              "ours_cpu_ms", "peer_cpu_ms", "cpu_ratio");
  for (const auto& scene : peer::Scenes())
    for (int t : kThreadCounts) {
      auto it = g_results.find({scene.name, t});
      if (it == g_results.end()) continue;
      const Result& r = it->second;
      std::printf("%-22s %7d %10.2f %10.2f %7.2f %12.2f %12.2f %9.2f\n", scene.name.c_str(), t, r.ours * 1e3,
                  r.peer * 1e3, r.peer > 0 ? r.ours / r.peer : 0.0, r.oursCpu * 1e3, r.peerCpu * 1e3,
                  r.peerCpu > 0 ? r.oursCpu / r.peerCpu : 0.0);
    }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--check") == 0) return Check();
  static const auto scenes = peer::Scenes();
  for (const auto& scene : scenes)
    for (int t : kThreadCounts)
      benchmark::RegisterBenchmark((scene.name + "/threads:" + std::to_string(t)).c_str(),
                                   [&scene, t](benchmark::State& s) { Compare(s, scene, t); })
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("load average before the run: %s\n", LoadAverage().c_str());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable();
  return 0;
}
