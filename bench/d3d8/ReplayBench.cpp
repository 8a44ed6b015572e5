// d3d8_replay: the round's frames as `round_bench` recorded them (PELMO_ROUND_RECORD), drawn again
// on the rasterizer alone: the same input on every run, so builds compare on it, and callgrind can
// count its instructions.
//   d3d8_replay FILE [--threads 1,8] [--repeat 5] [--every]  CPU (all threads summed), wall time and
//                                                   pixels drawn per frame; --every draws every pixel,
//                                                   also those that cannot show
//   d3d8_replay FILE --once                         each frame once on one thread (for callgrind)
//   d3d8_replay FILE --check                        every target's bits against drawing in order
//                                                   on the staged loops with every pixel drawn, at 1
//                                                   and 8 threads
//   d3d8_replay FILE --costs                        a frame's pixels by kind of layer (in order)
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "compat/d3d8/src/RasterRecord.h"

namespace {

using namespace pelmo_d3d8;

// CPU time of the whole process, summed over its threads, so with several workers a frame can cost
// more of it than of wall time.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
// The monotonic clock ignores changes to the system time; only differences between two readings
// mean anything.
double WallMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
// Takes its own copy, so sorting leaves the caller's order alone; Time relies on that, since it
// looks up frames by index afterwards. The position is rounded down and held to the last element:
// five values at 0.5 give index 2, ten at 0.99 give index 9, the largest.
double At(std::vector<double> v, double share) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * share))];
}

// ---- timing --------------------------------------------------------------------------------------

void Time(RecordedFrames& frames, const std::vector<int>& threadCounts, int repeat, bool every) {
  std::printf("%-8s %-10s %-10s %-10s %-10s %-12s %s\n", "threads", "cpu med", "cpu p99", "wall med",
              "wall p99", "heaviest", "(ms per frame; heaviest: wall of the frame dearest at one thread)");
  int heaviest = -1;
  // A new rasterizer for each thread count, so neither its pool nor its pixel count carries over
  // from the one before.
  for (int threads : threadCounts) {
    Rasterizer raster;
    raster.SetThreads(threads);
    raster.SetDrawEverything(every);
    std::uint64_t pixels = 0;
    std::vector<std::vector<double>> cpu(static_cast<std::size_t>(frames.Count())), wall(cpu.size());
    // Starting at -1 adds one unrecorded pass: with a repeat of 5 each frame is played six times
    // and timed five.
    for (int r = -1; r < repeat; ++r)
      for (int f = 0; f < frames.Count(); ++f) {
        // The targets are put back before the clocks are read, so that work stays out of the
        // times.
        frames.Reset(f);
        const double c0 = CpuMs(), w0 = WallMs();
        frames.Play(f, raster);
        const double c1 = CpuMs(), w1 = WallMs();
        if (r < 0) {  // the first pass warms the caches and the pool, and counts the pixels
          // The counter runs on from frame to frame, so the value left after the last frame of
          // this pass is the total for all frames; the printout divides it by the frame count.
          pixels = raster.pixelsDrawn();
          continue;
        }
        cpu[static_cast<std::size_t>(f)].push_back(c1 - c0);
        wall[static_cast<std::size_t>(f)].push_back(w1 - w0);
      }
    // Each frame's median over the repeats, then the spread over the frames.
    std::vector<double> cpuFrames, wallFrames;
    // Taking the median per frame first removes a single disturbed run, so the p99 below speaks of
    // dear frames and not of noisy repeats.
    for (std::size_t f = 0; f < cpu.size(); ++f) {
      cpuFrames.push_back(At(cpu[f], 0.5));
      wallFrames.push_back(At(wall[f], 0.5));
    }
    // Chosen once, at the first thread count in the list, and kept for the others, so the column
    // follows the same frame down the table.
    if (heaviest < 0)
      heaviest = static_cast<int>(std::max_element(cpuFrames.begin(), cpuFrames.end()) - cpuFrames.begin());
    std::printf("%-8d %-10.3f %-10.3f %-10.3f %-10.3f %-12.3f %-10.0f\n", threads, At(cpuFrames, 0.5),
                At(cpuFrames, 0.99), At(wallFrames, 0.5), At(wallFrames, 0.99),
                wallFrames[static_cast<std::size_t>(heaviest)], static_cast<double>(pixels) / frames.Count());
  }
}

// ---- pictures ------------------------------------------------------------------------------------

std::vector<std::uint8_t> Snapshot(const RecordedFrames& frames, int f) {
  // Colour targets first, then depth targets, each in index order, joined into one byte string;
  // two snapshots of the same frame can therefore be compared byte by byte.
  std::vector<std::uint8_t> out;
  for (int t = 0; t < frames.ColorTargets(f); ++t) {
    const ColorTarget& c = frames.Color(f, t);
    // A colour pitch is in bytes, so this copies whole rows with any padding.
    out.insert(out.end(), c.bits,
               c.bits + static_cast<std::size_t>(c.pitch) * static_cast<std::size_t>(c.height));
  }
  for (int t = 0; t < frames.DepthTargets(f); ++t) {
    const DepthTarget& d = frames.Depth(f, t);
    const auto* b = reinterpret_cast<const std::uint8_t*>(d.bits);
    // A depth pitch counts floats, hence the factor of sizeof(float).
    out.insert(out.end(), b,
               b + sizeof(float) * static_cast<std::size_t>(d.pitch) * static_cast<std::size_t>(d.height));
  }
  return out;
}

// Plays each frame twice from the same starting targets, by the reference and by the rasterizer
// under test, and compares the results. The return value is the program's exit status.
int Check(RecordedFrames& frames) {
  int wrong = 0;
  Rasterizer reference;
  reference.SetPixelPath(PixelPath::kStaged);
  reference.SetInOrder(true);
  reference.SetDrawEverything(true);
  for (int threads : {1, 8}) {
    Rasterizer raster;
    raster.SetThreads(threads);
    raster.SetWorkerForEveryTile(threads > 1);
    for (int f = 0; f < frames.Count(); ++f) {
      frames.Reset(f);
      frames.Play(f, reference);
      // Both plays draw into the frames' own targets, so the expected bytes must be copied out
      // before the next Reset.
      const std::vector<std::uint8_t> expected = Snapshot(frames, f);
      frames.Reset(f);
      frames.Play(f, raster);
      const std::vector<std::uint8_t> got = Snapshot(frames, f);
      std::size_t differ = 0;
      // Counts bytes, not pixels: one wrong 32-bit pixel can add up to 4.
      for (std::size_t i = 0; i < got.size(); ++i) differ += got[i] != expected[i];
      if (differ) {
        // Counts pairs of frame and thread count, so a frame that differs at both 1 and 8 threads
        // counts twice.
        ++wrong;
        std::printf("frame %d at %d threads: %zu bytes differ\n", f, threads, differ);
      }
    }
  }
  std::printf("%d frames, %s\n", frames.Count(), wrong ? "pictures differ" : "every bit the same");
  return wrong ? 1 : 0;
}

// ---- the cost table ------------------------------------------------------------------------------

const char* CompareName(DWORD f) {
  // The index is the D3DCMPFUNC value, which runs from 1 (never) to 8 (always); 0 and anything
  // larger give a question mark.
  static const char* names[] = {"?",       "never",     "less",          "equal", "less-equal",
                                "greater", "not-equal", "greater-equal", "always"};
  return f <= 8 ? names[f] : "?";
}

// True if the colour or the alpha operation takes a texel. A state without texture levels reads
// none, whatever its arguments say.
bool ReadsTexture(const RasterState& st) {
  auto uses = [](DWORD op, DWORD a1, DWORD a2) {
    if (op == D3DTOP_DISABLE) return false;
    // The select operations ignore their other argument, so a texture named there does not count.
    // The mask strips modifiers such as complement before the comparison.
    const bool t1 = op != D3DTOP_SELECTARG2 && (a1 & D3DTA_SELECTMASK) == D3DTA_TEXTURE;
    const bool t2 = op != D3DTOP_SELECTARG1 && (a2 & D3DTA_SELECTMASK) == D3DTA_TEXTURE;
    // This operation blends by the texel's alpha even when neither argument names the texture.
    return t1 || t2 || op == D3DTOP_BLENDTEXTUREALPHA;
  };
  return st.levelCount > 0 &&
         (uses(st.colorOp, st.colorArg1, st.colorArg2) || uses(st.alphaOp, st.alphaArg1, st.alphaArg2));
}

// The kind of a draw: its target, texture, blend (with the one alpha of its vertices where the
// stage's alpha reads no texel), depth test and write, alpha test and fog.
std::string Kind(const ReplayedDraw& d) {
  // The text is the key of the table in Costs: draws with the same wording share a row, and any
  // new detail added here splits rows.
  const RasterState& st = *d.state;
  std::string k;
  if (d.color->width != 640)
    k += std::to_string(d.color->width) + "x" + std::to_string(d.color->height) + " format " +
         std::to_string(d.color->format) + " ";
  const bool tex = ReadsTexture(st);
  k += tex ? (st.magFilter == D3DTEXF_LINEAR ? "textured bilinear" : "textured point") : "untextured";
  // A blend of ONE and ZERO stores the source unchanged, so it is counted as opaque.
  const bool opaque = !st.blend || (st.srcBlend == D3DBLEND_ONE && st.destBlend == D3DBLEND_ZERO);
  if (opaque) {
    k += ", opaque";
  } else if (st.srcBlend == D3DBLEND_SRCALPHA && st.destBlend == D3DBLEND_INVSRCALPHA) {
    const bool alphaTex =
        tex && (((st.alphaArg1 & D3DTA_SELECTMASK) == D3DTA_TEXTURE && st.alphaOp != D3DTOP_SELECTARG2) ||
                ((st.alphaArg2 & D3DTA_SELECTMASK) == D3DTA_TEXTURE && st.alphaOp != D3DTOP_SELECTARG1));
    // Vertex alphas run from 0 to 255 here, so -1 marks that none has been taken yet.
    float alpha = -1;
    bool same = true;
    for (std::size_t i = 0; i < d.triangles->size(); ++i) {
      const float a = (*d.triangles)[i].c[3];
      // Vertices come in fours: three corners, then the one that holds the flat colour. Flat
      // shading looks at indices 3, 7, 11; otherwise 0, 1, 2, 4, 5, 6 and so on are looked at.
      if ((i % 4 == 3) != st.flat) continue;  // the flat vertex only where shading is flat
      if (alpha < 0) alpha = a;
      same = same && a == alpha;
    }
    if (alphaTex)
      k += ", blended (texel alpha)";
    else if (!same)
      k += ", blended (alpha varies)";
    else if (alpha >= 255)
      k += ", blended at alpha 255";
    else if (alpha <= 0)
      k += ", blended at alpha 0";
    else
      k += ", blended at other alphas";
  } else {
    k += ", blend " + std::to_string(st.srcBlend) + "/" + std::to_string(st.destBlend);
  }
  // A depth test counts only when a depth target is bound as well.
  if (d.depth && st.zTest)
    k += std::string(", depth ") + CompareName(st.zFunc) + (st.zWrite ? " + write" : "");
  else
    k += ", no depth";
  if (st.alphaTest)
    k += std::string(", alpha ") + CompareName(st.alphaFunc) + " " + std::to_string(st.alphaRef);
  if (st.fog) k += ", fog";
  return k;
}

struct KindCost {
  // Sums over all frames, divided by the frame count only when printed. Covered is what the shape
  // alone would fill, written is the rasterizer's own count, the changed fields count pixels whose
  // bits differ afterwards, and visible counts pixels whose last colour change came from this
  // kind.
  double draws = 0, triangles = 0, covered = 0, written = 0, colorChanged = 0, depthChanged = 0, visible = 0;
  double idle = 0, ms = 0;  // draws that changed nothing; milliseconds drawn in order
};

// Per target: its pixels as the last draw left them and which draw changed each last.
struct Watch {
  // Held in the target's own layout, row padding included, while owner has one entry per pixel
  // without padding; -1 there means no draw has changed the pixel.
  std::vector<std::uint8_t> color;
  std::vector<float> depth;
  std::vector<int> owner;
};

// Replays each frame in order and, after every draw, compares the targets with a copy kept from
// the draw before, adding the differences to the row of the draw's kind. A listFrame of -1 prints
// no single draws.
void Costs(RecordedFrames& frames, int listFrame) {
  std::map<std::string, KindCost> table;
  std::vector<std::string> drawKinds;
  for (int f = 0; f < frames.Count(); ++f) {
    frames.Reset(f);
    // The covered pixels are drawn by a second rasterizer so that they do not enter the first
    // one's pixel count. In-order drawing matters because the callback needs the targets as this
    // very draw left them.
    Rasterizer raster, coverage;
    raster.SetInOrder(true);
    coverage.SetInOrder(true);
    // Every target as the frame found it: what each draw changed is found against these.
    std::map<const void*, Watch> watch;
    for (int t = 0; t < frames.ColorTargets(f); ++t) {
      const ColorTarget& c = frames.Color(f, t);
      // Targets are known by the address of their bits, the same key the callback uses to find
      // them again.
      Watch& w = watch[c.bits];
      w.color.assign(c.bits, c.bits + static_cast<std::size_t>(c.pitch) * static_cast<std::size_t>(c.height));
      w.owner.assign(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height), -1);
    }
    std::map<const void*, std::vector<float>> depths;
    for (int t = 0; t < frames.DepthTargets(f); ++t) {
      const DepthTarget& d = frames.Depth(f, t);
      depths[d.bits].assign(d.bits,
                            d.bits + static_cast<std::size_t>(d.pitch) * static_cast<std::size_t>(d.height));
    }
    std::vector<std::uint32_t> scratch;
    // Draw indices start again at 0 in each frame, while the table goes on collecting over all of
    // them.
    drawKinds.clear();
    std::uint64_t lastWritten = 0;
    frames.Play(f, raster, [&](const ReplayedDraw& d) {
      const std::string kind = Kind(d);
      KindCost& k = table[kind];
      const int index = static_cast<int>(drawKinds.size());
      drawKinds.push_back(kind);
      k.draws += 1;
      k.triangles += static_cast<double>(d.triangles->size() / 4);
      k.ms += d.ms;
      // The counter only grows within the frame, so this draw's share is the rise since the
      // previous callback.
      k.written += static_cast<double>(raster.pixelsDrawn() - lastWritten);
      lastWritten = raster.pixelsDrawn();
      // Covered: the same triangles, clip and culling drawn plainly into a scratch target.
      RasterState plain;
      // Only culling and the clip rectangle are taken over; the stage just passes the vertex
      // colour, so no texture is needed.
      plain.cull = d.state->cull;
      plain.clipX0 = d.state->clipX0, plain.clipY0 = d.state->clipY0;
      plain.clipX1 = d.state->clipX1, plain.clipY1 = d.state->clipY1;
      plain.colorOp = D3DTOP_SELECTARG2;
      plain.colorArg2 = D3DTA_DIFFUSE;
      plain.alphaOp = D3DTOP_SELECTARG2;
      plain.alphaArg2 = D3DTA_DIFFUSE;
      // The old contents need no clearing: only the number of pixels drawn is used, never the
      // picture.
      scratch.resize(static_cast<std::size_t>(d.color->width) * static_cast<std::size_t>(d.color->height));
      const ColorTarget sc{reinterpret_cast<std::uint8_t*>(scratch.data()), d.color->width * 4,
                           d.color->width, d.color->height, D3DFMT_X8R8G8B8};
      const std::uint64_t before = coverage.pixelsDrawn();
      coverage.Begin(plain, sc, nullptr);
      for (std::size_t i = 0; i + 3 < d.triangles->size(); i += 4)
        coverage.Triangle((*d.triangles)[i], (*d.triangles)[i + 1], (*d.triangles)[i + 2],
                          (*d.triangles)[i + 3]);
      // The draw is ended before its pixel count is read.
      coverage.EndDraw();
      k.covered += static_cast<double>(coverage.pixelsDrawn() - before);
      // What changed: colour (owners updated) and depth.
      Watch& w = watch.at(d.color->bits);
      const int bpp = BytesPerPixel(d.color->format);
      std::size_t colorChanged = 0, depthChanged = 0;
      for (int y = 0; y < d.color->height; ++y)
        for (int x = 0; x < d.color->width; ++x) {
          // Two layouts are in play: with a width of 640, 4 bytes per pixel and a pitch of 2560,
          // pixel (10, 2) is at byte 2 * 2560 + 40 = 5160 but has owner index 2 * 640 + 10 = 1290.
          const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(d.color->pitch) +
                                 static_cast<std::size_t>(x) * static_cast<std::size_t>(bpp);
          // A draw that writes the colour already there counts as written but not as changed, and
          // the pixel keeps its earlier owner.
          if (std::memcmp(&w.color[at], d.color->bits + at, static_cast<std::size_t>(bpp)) != 0) {
            std::memcpy(&w.color[at], d.color->bits + at, static_cast<std::size_t>(bpp));
            w.owner[static_cast<std::size_t>(y) * static_cast<std::size_t>(d.color->width) +
                    static_cast<std::size_t>(x)] = index;
            ++colorChanged;
          }
        }
      if (d.depth) {
        std::vector<float>& prev = depths.at(d.depth->bits);
        // Comparing bits and not values makes 0.0 and -0.0 differ and lets a NaN equal itself.
        for (std::size_t i = 0; i < prev.size(); ++i)
          if (std::memcmp(&prev[i], &d.depth->bits[i], sizeof(float)) != 0) {
            prev[i] = d.depth->bits[i];
            ++depthChanged;
          }
      }
      if (f == listFrame) {
        // The box starts inside out, so the first vertex sets all four sides.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const RVertex& v : *d.triangles)
          x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        std::printf(
            "draw %3d: %-100s tris %4zu box %6.0f %6.0f %6.0f %6.0f colour %06x changed %7zu depth %7zu %.3f "
            "ms\n",
            index, kind.c_str(), d.triangles->size() / 4, x0, y0, x1, y1,
            d.triangles->empty() ? 0u
                                 : static_cast<unsigned>((*d.triangles)[3].c[0]) << 16 |
                                       static_cast<unsigned>((*d.triangles)[3].c[1]) << 8 |
                                       static_cast<unsigned>((*d.triangles)[3].c[2]),
            colorChanged, depthChanged, d.ms);
      }
      k.colorChanged += static_cast<double>(colorChanged);
      k.depthChanged += static_cast<double>(depthChanged);
      // Adds 1 when neither colour nor depth changed, 0 otherwise.
      k.idle += colorChanged == 0 && depthChanged == 0;
    });
    // Runs after the whole frame, when the owners are final, and before drawKinds is cleared for
    // the next, since owners are indices into it. Pixels no draw changed are credited to no row.
    for (auto& [bits, w] : watch)
      for (int owner : w.owner)
        if (owner >= 0) table[drawKinds[static_cast<std::size_t>(owner)]].visible += 1;
  }
  const double n = frames.Count();
  // The map is ordered by name, so its rows are copied out to be sorted by covered pixels, largest
  // first.
  std::vector<std::pair<std::string, KindCost>> rows(table.begin(), table.end());
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.second.covered > b.second.covered; });
  KindCost sum;
  std::printf(
      "| layer kind | draws | triangles | pixels covered | pixels drawn | colour changed | depth changed | "
      "visible at the end | draws changing nothing | ms in order |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (const auto& [kind, k] : rows) {
    std::printf("| %s | %.1f | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.1f | %.2f |\n", kind.c_str(),
                k.draws / n, k.triangles / n, k.covered / n, k.written / n, k.colorChanged / n,
                k.depthChanged / n, k.visible / n, k.idle / n, k.ms / n);
    // Totals are added undivided, so the last row is divided by the frame count just once.
    sum.draws += k.draws, sum.triangles += k.triangles, sum.covered += k.covered, sum.written += k.written;
    sum.colorChanged += k.colorChanged, sum.depthChanged += k.depthChanged, sum.visible += k.visible;
    sum.idle += k.idle, sum.ms += k.ms;
  }
  std::printf("| all | %.1f | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.1f | %.2f |\n", sum.draws / n,
              sum.triangles / n, sum.covered / n, sum.written / n, sum.colorChanged / n, sum.depthChanged / n,
              sum.visible / n, sum.idle / n, sum.ms / n);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(
        stderr,
        "usage: d3d8_replay FILE [--threads 1,8] [--repeat N] [--every] [--once] [--check] [--costs]\n");
    return 2;
  }
  RecordedFrames frames(argv[1]);
  // An empty recording stops here; the timing and the table both divide by the frame count.
  if (!frames.Ok() || frames.Count() == 0) {
    std::fprintf(stderr, "d3d8_replay: no frames read from %s\n", argv[1]);
    return 1;
  }
  std::vector<int> threads = {1, 8};
  int repeat = 5;
  bool every = false;
  // A mode word acts as soon as it is met and ends the program, so options after it are not read.
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") return Check(frames);
    if (arg == "--costs") {
      // The word after --costs is an optional frame number whose draws are listed singly; atoi
      // turns a word that is no number into frame 0.
      Costs(frames, i + 1 < argc ? std::atoi(argv[i + 1]) : -1);
      return 0;
    }
    if (arg == "--once") {
      Rasterizer raster;
      for (int f = 0; f < frames.Count(); ++f) {
        frames.Reset(f);
        frames.Play(f, raster);
      }
      std::printf("%d frames drawn once\n", frames.Count());
      return 0;
    }
    if (arg == "--every") every = true;
    // The clamp to 1 also catches text that is no number, and guarantees each frame at least one
    // recorded time.
    if (arg == "--repeat" && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
    if (arg == "--threads" && i + 1 < argc) {
      threads.clear();
      // atoi stops at the comma, then the pointer is moved past it: "1,8" gives 1 and then 8, and
      // a trailing comma adds nothing.
      for (const char* p = argv[++i]; *p;) {
        threads.push_back(std::max(1, std::atoi(p)));
        while (*p && *p != ',') ++p;
        if (*p) ++p;
      }
    }
  }
  std::printf("%d frames of %s\n", frames.Count(), argv[1]);
  Time(frames, threads, repeat, every);
  return 0;
}
