// The shadow geometry generator: box fitting, the box tree, strips and their packets, the image.
#include "Lib/HiG/ObbGen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Addr32.h"
#include "Lib/Memory/MainHeap.h"

namespace {

// A byte buffer of the main heap that grows in steps, keeping its contents.
struct GrowBuffer {
  std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
  std::uint32_t capacity = 0;
  std::uint32_t step = 32768;

  // Whole steps are added until the bytes fit, so no append is ever written past the end.
  bool Append(const void* bytes, std::uint32_t n) {
    // Keeps size + n from wrapping round in 32 bits, which would make the capacity test below pass
    // for a huge append.
    if (n > 0xFFFFFFFFu - size) return false;
    if (size + n > capacity) {
      // Counted in 64 bits so that the steps cannot overflow. An empty buffer asked for 40000
      // bytes goes from 0 through 32768 to 65536.
      std::uint64_t want = capacity;
      while (want < std::uint64_t{size} + n) want += step;
      if (want > 0x7FFFFFFFu) return false;
      void* grown = MemRealloc(data, static_cast<std::size_t>(want), __FILE__, __LINE__);
      // The old pointer and capacity stay in place when the reallocation fails, so the bytes
      // gathered so far are kept and can still be released.
      if (grown == nullptr) return false;
      data = static_cast<std::uint8_t*>(grown);
      capacity = static_cast<std::uint32_t>(want);
    }
    if (n) std::memcpy(data + size, bytes, n);
    size += n;
    return true;
  }
  void Release() {
    if (data) MemFree(data);
    data = nullptr;
    size = capacity = 0;
  }
};

// Both buffers are shared by all generators, so two images cannot be built at the same time. The
// records end up holding the finished image; the packets are gathered apart because their final
// offsets depend on how many records there are.
GrowBuffer g_Records;
GrowBuffer g_Packets;

void Put32(std::vector<std::uint8_t>& out, std::uint32_t w) {
  const std::size_t at = out.size();
  out.resize(at + 4);
  std::memcpy(out.data() + at, &w, 4);
}

// An exact comparison that includes w: two corners at the same place with different w stay
// separate vertices, and no strip runs across the edge between them.
bool SameVertex(const Vector4& a, const Vector4& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The strip maker's view of a leaf.
struct StripMesh {
  struct Tri {
    std::uint16_t v[3];  // welded vertex indices
    int link[3];         // neighbour triangle across each edge, -1 border
    int linkEdge[3];     // the neighbour's edge index
    // Set on an edge whose reverse was found but already linked elsewhere. The edge then acts as a
    // border, so a link joins two triangle edges at most.
    bool shared[3];
    bool taken;
    // Triangles left in a walk that enters by this edge at an even (0) or odd (1) place; 0 while
    // unknown. The parity matters because it decides by which edge the walk leaves.
    int length[3][2];  // start lengths by edge and parity
  };
  std::vector<Tri> tris;

  bool Border(int t, int e) const { return tris[t].link[e] < 0; }

  // Walks from (t, k); returns the triangles passed and whether the walk came back to one of them.
  std::vector<std::pair<int, int>> Walk(int t, int k, bool* loop) const {
    std::vector<std::pair<int, int>> path;  // triangle, entry edge
    std::vector<char> seen(tris.size(), 0);
    *loop = false;
    path.emplace_back(t, k);
    seen[t] = 1;
    // Edge k + 1 joins the second and third vertex of the starting triangle, the two that a strip
    // shares with its next triangle.
    int exit = (k + 1) % 3;
    int cur = t;
    for (int i = 1;; ++i) {
      if (Border(cur, exit)) break;
      const int next = tris[cur].link[exit];
      const int entry = tris[cur].linkEdge[exit];
      if (seen[next]) {
        *loop = true;
        break;
      }
      seen[next] = 1;
      path.emplace_back(next, entry);
      // The winding flips at each step of a strip, so the exit edge alternates. For the strip A B
      // C D, the second triangle is entered by C-B and must be left by the edge between D and C,
      // which is entry + 2; the third is left by entry + 1.
      exit = (i % 2 == 1) ? (entry + 2) % 3 : (entry + 1) % 3;
      cur = next;
    }
    return path;
  }

  // The first triangle gives three vertices, starting at its entry edge. Each later one adds the
  // corner opposite its entry edge, so a path of n triangles gives n + 2 vertices.
  std::vector<std::uint16_t> StripOf(const std::vector<std::pair<int, int>>& path) const {
    std::vector<std::uint16_t> s;
    const Tri& first = tris[path[0].first];
    const int k = path[0].second;
    s.push_back(first.v[k]);
    s.push_back(first.v[(k + 1) % 3]);
    s.push_back(first.v[(k + 2) % 3]);
    for (std::size_t i = 1; i < path.size(); ++i)
      s.push_back(tris[path[i].first].v[(path[i].second + 2) % 3]);
    return s;
  }

  // Clears the link on both sides, so the neighbours see a border here and later walks cannot
  // enter a triangle that is already in a strip.
  void Cut(int t) {
    for (int e = 0; e < 3; ++e) {
      const int n = tris[t].link[e];
      if (n >= 0) {
        const int f = tris[t].linkEdge[e];
        tris[n].link[f] = -1;
        tris[t].link[e] = -1;
      }
    }
  }
};

void EmitStrip(std::vector<std::vector<std::uint16_t>>& out, const std::vector<std::uint16_t>& strip) {
  if (strip.size() < 75) {
    out.push_back(strip);
    return;
  }
  std::size_t at = 0;
  while (at + 2 < strip.size()) {
    const std::size_t end = std::min(strip.size(), at + kObbBatchVertices);
    out.emplace_back(strip.begin() + static_cast<std::ptrdiff_t>(at),
                     strip.begin() + static_cast<std::ptrdiff_t>(end));
    if (end == strip.size()) break;
    // The next piece repeats two vertices so that no triangle is lost. A strip of 100 becomes
    // vertices 0-73 and 72-99, with 72 + 26 = 98 triangles. Pieces start at even places because
    // the batch size is even, which keeps the winding.
    at = end - 2;
  }
}

}  // namespace

bool Obb_Jacobi(const float matrix[3][3], float vectors[3][3], float values[3]) {
  float a[3][3];
  std::memcpy(a, matrix, sizeof a);
  // b holds the eigenvalues as they were at the start of a sweep and z sums the sweep's
  // corrections. Adding the sum once per sweep gathers less rounding error than the running
  // updates of values.
  float b[3], z[3] = {0.0f, 0.0f, 0.0f};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) vectors[i][j] = i == j ? 1.0f : 0.0f;
    b[i] = values[i] = a[i][i];
  }
  for (int sweep = 1; sweep <= 50; ++sweep) {
    float sm = 0.0f;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q) sm += std::fabs(a[p][q]);
    // Converged once the elements above the diagonal are exactly zero. A diagonal input returns
    // here in the first sweep, with unit vectors and its own diagonal as eigenvalues.
    if (sm == 0.0f) return true;
    // The first three sweeps rotate away just the larger elements; from the fourth on, any
    // non-zero element qualifies.
    const float tresh = sweep < 4 ? 0.022222223f * sm : 0.0f;
    for (int p = 0; p < 2; ++p) {
      for (int q = p + 1; q < 3; ++q) {
        const float g = 100.0f * std::fabs(a[p][q]);
        // After four sweeps, an element too small to change either eigenvalue even at a hundred
        // times its size is set to zero without a rotation. This lets the exact test for
        // convergence succeed.
        if (sweep > 4 && std::fabs(values[p]) + g == std::fabs(values[p]) &&
            std::fabs(values[q]) + g == std::fabs(values[q])) {
          a[p][q] = 0.0f;
        } else if (std::fabs(a[p][q]) > tresh) {
          float h = values[q] - values[p];
          float t;
          // With h this large, theta squared could overflow, so the tangent is taken from its
          // limit a / h.
          if (std::fabs(h) + g == std::fabs(h)) {
            t = a[p][q] / h;
          } else {
            const float theta = 0.5f * h / a[p][q];
            // The smaller of the two possible rotations, which keeps the method stable. For
            // eigenvalues 2 and 2 with an off-diagonal 1, theta is 0 and t is 1, and the values
            // become 1 and 3.
            t = 1.0f / (std::fabs(theta) + std::sqrt(1.0f + theta * theta));
            if (theta < 0.0f) t = -t;
          }
          const float c = 1.0f / std::sqrt(1.0f + t * t);
          const float s = t * c;
          const float tau = s / (1.0f + c);
          h = t * a[p][q];
          z[p] -= h;
          z[q] += h;
          values[p] -= h;
          values[q] += h;
          a[p][q] = 0.0f;
          auto rotate = [&](float(*m)[3], int i, int j, int k, int l) {
            const float gg = m[i][j];
            const float hh = m[k][l];
            m[i][j] = gg - s * (hh + gg * tau);
            m[k][l] = hh + s * (gg - hh * tau);
          };
          // Just the upper triangle of a is kept up to date, so the three loops pick the index
          // order that stays above the diagonal. The last loop turns the columns of vectors by the
          // same angle.
          for (int j = 0; j < p; ++j) rotate(a, j, p, j, q);
          for (int j = p + 1; j < q; ++j) rotate(a, p, j, j, q);
          for (int j = q + 1; j < 3; ++j) rotate(a, p, j, q, j);
          for (int j = 0; j < 3; ++j) rotate(vectors, j, p, j, q);
        }
      }
    }
    for (int p = 0; p < 3; ++p) {
      b[p] += z[p];
      values[p] = b[p];
      z[p] = 0.0f;
    }
  }
  return false;
}

void Obb_Fit(const Vector4* vertices, const ObbTriangle* triangles, int count, ObbBox* out) {
  MatUnit(out->frame);
  out->half = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
  // Without triangles the box stays a unit frame at the origin with no extent, and the division by
  // n is avoided.
  if (count <= 0) return;
  double mu[3] = {0, 0, 0};
  const double n = 3.0 * count;
  for (int t = 0; t < count; ++t)
    for (int c = 0; c < 3; ++c) {
      const Vector4& p = vertices[triangles[t].v[c]];
      mu[0] += p.x, mu[1] += p.y, mu[2] += p.z;
    }
  for (double& m : mu) m /= n;
  float cov[3][3] = {};
  double acc[3][3] = {};
  for (int t = 0; t < count; ++t)
    for (int c = 0; c < 3; ++c) {
      const Vector4& p = vertices[triangles[t].v[c]];
      const double d[3] = {p.x - mu[0], p.y - mu[1], p.z - mu[2]};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) acc[i][j] += d[i] * d[j];
    }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) cov[i][j] = static_cast<float>(acc[i][j] / n);
  float vectors[3][3], values[3];
  Obb_Jacobi(cov, vectors, values);
  float axis[3][3];
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i) axis[k][i] = vectors[i][k];
  const float cross[3] = {axis[0][1] * axis[1][2] - axis[0][2] * axis[1][1],
                          axis[0][2] * axis[1][0] - axis[0][0] * axis[1][2],
                          axis[0][0] * axis[1][1] - axis[0][1] * axis[1][0]};
  // A negative triple product means a left-handed set of axes. Turning the third one round makes
  // the frame a pure rotation without changing the box's shape.
  if (cross[0] * axis[2][0] + cross[1] * axis[2][1] + cross[2] * axis[2][2] < 0.0f)
    for (float& v : axis[2]) v = -v;
  float lo[3] = {3.4e38f, 3.4e38f, 3.4e38f}, hi[3] = {-3.4e38f, -3.4e38f, -3.4e38f};
  for (int t = 0; t < count; ++t)
    for (int c = 0; c < 3; ++c) {
      const Vector4& p = vertices[triangles[t].v[c]];
      const double d[3] = {p.x - mu[0], p.y - mu[1], p.z - mu[2]};
      for (int k = 0; k < 3; ++k) {
        const float s = static_cast<float>(d[0] * axis[k][0] + d[1] * axis[k][1] + d[2] * axis[k][2]);
        lo[k] = std::min(lo[k], s);
        hi[k] = std::max(hi[k], s);
      }
    }
  double centre[3] = {mu[0], mu[1], mu[2]};
  for (int k = 0; k < 3; ++k) {
    // The corners' mean is seldom the middle of the box, so the centre moves along each axis to
    // the midpoint. Extents of -1 to 3 move it by 1 and give a half size of 2.
    const double mid = (static_cast<double>(hi[k]) + lo[k]) / 2.0;
    for (int i = 0; i < 3; ++i) centre[i] += axis[k][i] * mid;
    for (int i = 0; i < 3; ++i) out->frame.m[k][i] = axis[k][i];
    out->frame.m[k][3] = 0.0f;
  }
  out->frame.m[3][0] = static_cast<float>(centre[0]);
  out->frame.m[3][1] = static_cast<float>(centre[1]);
  out->frame.m[3][2] = static_cast<float>(centre[2]);
  out->frame.m[3][3] = 1.0f;
  out->half = Vector4{(hi[0] - lo[0]) / 2.0f, (hi[1] - lo[1]) / 2.0f, (hi[2] - lo[2]) / 2.0f, 0.0f};
}

// Greedy: corners are welded and edges linked, then each round measures the strips that can start
// in the triangles left, takes the longest and cuts it out of the mesh. The rounds end when no
// triangle is left or none has a neighbour.
std::vector<std::vector<std::uint16_t>> Obb_MakeStrips(const Vector4* vertices,
                                                       const std::vector<ObbTriangle>& triangles) {
  std::vector<std::vector<std::uint16_t>> out;
  if (triangles.size() < 2) return out;
  StripMesh mesh;
  mesh.tris.resize(triangles.size());
  // Weld: the first corner with the same four components names the vertex.
  std::vector<std::uint16_t> seen;
  for (std::size_t t = 0; t < triangles.size(); ++t)
    for (int c = 0; c < 3; ++c) {
      const std::uint16_t v = triangles[t].v[c];
      std::uint16_t w = v;
      for (std::uint16_t s : seen)
        if (SameVertex(vertices[s], vertices[v])) {
          w = s;
          break;
        }
      if (w == v && std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
      auto& tri = mesh.tris[t];
      tri.v[c] = w;
      tri.link[c] = tri.linkEdge[c] = -1;
      tri.shared[c] = false;
      tri.taken = false;
    }
  const int n = static_cast<int>(mesh.tris.size());
  // Neighbours across reversed edges.
  for (int t = 0; t < n; ++t)
    for (int e = 0; e < 3; ++e) {
      auto& tri = mesh.tris[t];
      if (tri.link[e] >= 0 || tri.shared[e]) continue;
      const std::uint16_t a = tri.v[e], b = tri.v[(e + 1) % 3];
      bool found = false;
      for (int u = 0; u < n && !found; ++u)
        for (int f = 0; f < 3; ++f) {
          if (u == t && f == e) continue;
          const auto& o = mesh.tris[u];
          // Two triangles with the same winding run along their common edge in opposite
          // directions, so a match in the same direction does not count as a neighbour.
          if (o.v[f] == b && o.v[(f + 1) % 3] == a) {
            if (o.link[f] < 0 && !o.shared[f]) {
              tri.link[e] = u, tri.linkEdge[e] = f;
              mesh.tris[u].link[f] = t, mesh.tris[u].linkEdge[f] = e;
            } else {
              tri.shared[e] = true;
            }
            found = true;
            break;
          }
        }
    }
  for (;;) {
    bool remaining = false;
    for (auto& tri : mesh.tris) {
      if (tri.taken) continue;
      remaining = true;
      // Lengths are measured anew each round, because cutting out the last strip turned links into
      // borders.
      std::memset(tri.length, 0, sizeof tri.length);
      for (int b = 0; b < 3; ++b)
        if (tri.link[b] < 0) {
          // A walk stops at once when its exit is a border. The exit is entry + 1 at even places
          // and entry + 2 at odd ones, so a border on edge 0 gives length 1 to entry 2 (even) and
          // entry 1 (odd).
          tri.length[(b + 2) % 3][0] = 1;
          tri.length[(b + 1) % 3][1] = 1;
        }
    }
    if (!remaining) break;
    int best = 0;
    bool walked = false;
    for (int t = 0; t < n; ++t) {
      if (mesh.tris[t].taken) continue;
      for (int k = 0; k < 3; ++k) {
        if (mesh.tris[t].length[k][0] != 0) continue;
        bool loop = false;
        const auto path = mesh.Walk(t, k, &loop);
        walked = true;
        const int count = static_cast<int>(path.size());
        // The tail of a walk is itself a walk, so one pass fills in many lengths: in a walk of 5,
        // the triangle at place 2 gets length 3 and need not be walked again. A walk that ran into
        // itself is not recorded.
        if (!loop)
          for (int j = 0; j < count; ++j) mesh.tris[path[j].first].length[path[j].second][j % 2] = count - j;
        best = std::max(best, count);
      }
    }
    // No walk was needed, so each remaining triangle has borders on all three edges. They go out
    // as strips of three vertices.
    if (!walked) {
      for (int t = 0; t < n; ++t)
        if (!mesh.tris[t].taken) out.push_back({mesh.tris[t].v[0], mesh.tris[t].v[1], mesh.tris[t].v[2]});
      break;
    }
    int st = -1, sk = -1;
    for (int t = 0; t < n && st < 0; ++t) {
      if (mesh.tris[t].taken) continue;
      for (int k = 0; k < 3; ++k)
        if (mesh.tris[t].length[k][0] == best) {
          st = t, sk = k;
          break;
        }
    }
    if (st < 0) {
      // A walk that closed a loop left no length behind: start it again where it was found.
      for (int t = 0; t < n && st < 0; ++t) {
        if (mesh.tris[t].taken) continue;
        for (int k = 0; k < 3 && st < 0; ++k) {
          bool loop = false;
          if (static_cast<int>(mesh.Walk(t, k, &loop).size()) == best) st = t, sk = k;
        }
      }
    }
    bool loop = false;
    auto path = mesh.Walk(st, sk, &loop);
    if (static_cast<int>(path.size()) > best) path.resize(static_cast<std::size_t>(best));
    EmitStrip(out, mesh.StripOf(path));
    // The whole path is marked and cut before the next round, so each triangle ends up in one
    // strip.
    for (const auto& [t, e] : path) mesh.tris[t].taken = true;
    for (const auto& [t, e] : path) mesh.Cut(t);
  }
  return out;
}

std::vector<std::uint8_t> Obb_PackStrips(const Vector4* vertices,
                                         const std::vector<std::vector<std::uint16_t>>& strips) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while (i < strips.size()) {
    std::size_t end = i;
    std::uint32_t n = 0;
    // Whole strips are gathered while they fit; n == 0 lets the first one in so that the loop
    // always moves on. Strips of 40, 30 and 10 vertices give one batch of 70 and another of 10.
    while (end < strips.size() && (n == 0 || n + strips[end].size() <= kObbBatchVertices)) {
      n += static_cast<std::uint32_t>(strips[end].size());
      ++end;
    }
    // The first GIF tag also names the strip kind in bits 32-34, where the graphics emulation reads
    // the kind of the primitive it draws (the console's GIF ignores those bits).
    const std::uint32_t header[10] = {0x01000102,     0x6C008000 + ((n + 2) << 16),
                                      0x00008000 + n, 0x302E4000 | 4,
                                      0x00000412,     0,
                                      0x00008000,     0x302EC000,
                                      0x00000412,     0};
    for (std::uint32_t w : header) Put32(out, w);
    for (std::size_t s = i; s < end; ++s)
      for (std::size_t k = 0; k < strips[s].size(); ++k) {
        const Vector4& v = vertices[strips[s][k]];
        const float xyz[3] = {v.x, v.y, v.z};
        const std::size_t at = out.size();
        out.resize(at + 12);
        std::memcpy(out.data() + at, xyz, 12);
        std::uint32_t w = static_cast<std::uint32_t>(static_cast<std::int32_t>(v.w));
        // Marks the first two vertices of a strip, which complete no triangle, so strips that
        // share a batch stay apart.
        if (k < 2) w |= kObbStripStart;
        Put32(out, w);
      }
    Put32(out, 0x17000000);
    i = end;
  }
  Put32(out, 0x11000000);
  Put32(out, 0x01000404);
  // The record gives the packet's size in 16-byte units, so the length must be a multiple of 16.
  out.resize((out.size() + 15) & ~std::size_t{15}, 0);
  return out;
}

namespace {

ObbRecord* RecordAt(std::uint32_t address) { return static_cast<ObbRecord*>(addr32::FromAddr(address)); }

void RelocateFrom(ObbRecord* record, std::uint32_t base) {
  while (record != nullptr && record->relocated == 0) {
    if (record->left) record->left += base;
    if (record->right) record->right += base;
    if (record->data) record->data += base;
    // Marked before going down, so a record reached twice is not moved twice. Left children
    // recurse and right ones continue the loop, which keeps the stack small.
    record->relocated = 1;
    if (record->left) RelocateFrom(RecordAt(record->left), base);
    record = record->right ? RecordAt(record->right) : nullptr;
  }
}

}  // namespace

void Obb_Relocate(void* image) {
  if (image != nullptr) RelocateFrom(static_cast<ObbRecord*>(image), addr32::ToAddr(image));
}

CObbGen::CObbGen() : m_Nodes(nullptr), m_NodeCount(0), m_Image(nullptr), m_Built(false) {}
CObbGen::~CObbGen() { delete[] m_Nodes; }

void CObbGen::ReleaseOutput() { g_Records.Release(); }
void* CObbGen::GetOutputData() { return g_Records.data; }
void CObbGen::SetOutputData(void* data) {
  g_Records.data = static_cast<std::uint8_t*>(data);
  // The buffer forgets the block without freeing it. The capacity must go to zero too, or the next
  // append would write through the null pointer.
  if (data == nullptr) g_Records.size = g_Records.capacity = 0;
}
std::uint32_t CObbGen::GetOutputSize() { return g_Records.size; }

int CObbGen::Build(const Vector4* vertices, ObbTriangle* triangles, std::vector<int>& list, int depth) {
  // A node takes its number before its children do, so parents come before children and the left
  // subtree before the right. Emit writes records in this same order, which is why number times
  // record size is a record's offset.
  const int index = m_NodeCount++;
  Node& node = m_Nodes[index];
  node.left = node.right = -1;
  node.first = -1;
  {
    std::vector<ObbTriangle> mine;
    mine.reserve(list.size());
    for (int t : list) mine.push_back(triangles[t]);
    Obb_Fit(vertices, mine.data(), static_cast<int>(mine.size()), &node.box);
  }
  std::vector<int> left, right;
  // Tries the box's axes in turn and stops at the first that puts triangles on both sides of the
  // centre. A triangle goes by the middle of its extent, with ties to the left. When no axis
  // separates them, the one non-empty side is passed on whole.
  for (int k = 0; k < 3; ++k) {
    left.clear();
    right.clear();
    const float* axis = node.box.frame.m[k];
    const float* centre = node.box.frame.m[3];
    for (int t : list) {
      float lo = 3.4e38f, hi = -3.4e38f;
      for (int c = 0; c < 3; ++c) {
        const Vector4& p = vertices[triangles[t].v[c]];
        const float s =
            (p.x - centre[0]) * axis[0] + (p.y - centre[1]) * axis[1] + (p.z - centre[2]) * axis[2];
        lo = std::min(lo, s);
        hi = std::max(hi, s);
      }
      ((lo + hi) / 2.0f <= 0.0f ? left : right).push_back(t);
    }
    if (!left.empty() && !right.empty()) break;
  }
  --depth;
  // Starting from kObbDepth, the tree has at most 9 levels, or 511 nodes, which fits the array of
  // kObbMaxNodes.
  if (depth > 0 && static_cast<int>(list.size()) > kObbLeafSize) {
    if (!left.empty() && m_NodeCount < kObbMaxNodes - 1) {
      const int child = Build(vertices, triangles, left, depth);
      m_Nodes[index].left = child;
    }
    if (!right.empty() && m_NodeCount < kObbMaxNodes - 1) {
      const int child = Build(vertices, triangles, right, depth);
      m_Nodes[index].right = child;
    }
  } else {
    // Chains the leaf's triangles by index + 1 so that 0 can end the chain. The list 4, 7, 9 gives
    // links 8, 10 and 0, and first is 4.
    for (std::size_t i = 0; i < list.size(); ++i)
      triangles[list[i]].link = i + 1 < list.size() ? static_cast<std::uint32_t>(list[i + 1] + 1) : 0;
    if (!list.empty()) m_Nodes[index].first = list[0];
  }
  return index;
}

void CObbGen::Emit(const Vector4* vertices, ObbTriangle* triangles, int index) {
  const Node& node = m_Nodes[index];
  ObbRecord record{};
  std::memcpy(record.frame, node.box.frame.m, sizeof record.frame);
  record.half[0] = node.box.half.x;
  record.half[1] = node.box.half.y;
  record.half[2] = node.box.half.z;
  record.radius = std::sqrt(node.box.half.x * node.box.half.x + node.box.half.y * node.box.half.y +
                            node.box.half.z * node.box.half.z);
  // The root is number 0 and nobody's child, so offset 0 is free to mean no child. Node 3 lies at
  // 3 * 96 = 288.
  record.left = node.left >= 0 ? static_cast<std::uint32_t>(node.left) * sizeof(ObbRecord) : 0;
  record.right = node.right >= 0 ? static_cast<std::uint32_t>(node.right) * sizeof(ObbRecord) : 0;
  if (node.first >= 0) {
    std::vector<ObbTriangle> chain;
    for (int t = node.first;;) {
      chain.push_back(triangles[t]);
      if (triangles[t].link == 0) break;
      t = static_cast<int>(triangles[t].link) - 1;
    }
    const auto strips = Obb_MakeStrips(vertices, chain);
    if (!strips.empty()) {
      const std::vector<std::uint8_t> packet = Obb_PackStrips(vertices, strips);
      const std::uint32_t at = g_Packets.size;
      // The size field has 16 bits, so a packet of more than 65535 units is left out and the leaf
      // keeps its box without strips.
      if (packet.size() / 16 <= 0xFFFF &&
          g_Packets.Append(packet.data(), static_cast<std::uint32_t>(packet.size()))) {
        record.data = at;
        record.size = static_cast<std::uint16_t>(packet.size() / 16);
      }
    }
  }
  // The record must be written before the children's, to match the numbering made by Build.
  g_Records.Append(&record, sizeof record);
  if (node.left >= 0) Emit(vertices, triangles, node.left);
  if (node.right >= 0) Emit(vertices, triangles, node.right);
}

void* CObbGen::Generate(const Vector4* vertices, ObbTriangle* triangles, int count) {
  g_Records.Release();
  g_Packets.Release();
  m_Image = nullptr;
  delete[] m_Nodes;
  m_Nodes = new Node[kObbMaxNodes];
  m_NodeCount = 0;
  std::vector<int> all(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) all[static_cast<std::size_t>(i)] = i;
  Build(vertices, triangles, all, kObbDepth);
  Emit(vertices, triangles, 0);
  // Offsets of data move behind the record block.
  const std::uint32_t block = g_Records.size;
  for (std::uint32_t at = 0; at + sizeof(ObbRecord) <= block; at += sizeof(ObbRecord)) {
    auto* r = reinterpret_cast<ObbRecord*>(g_Records.data + at);
    // The first packet has offset 0 in its own buffer, so the size, not the offset, tells whether
    // a record has data. With three records the block is 288 bytes, and packet offsets 0 and 160
    // become 288 and 448.
    if (r->size != 0) r->data += block;
  }
  if (g_Packets.size) g_Records.Append(g_Packets.data, g_Packets.size);
  g_Packets.Release();
  delete[] m_Nodes;
  m_Nodes = nullptr;
  m_Built = true;
  // Read after the last append, since growing the buffer may have moved the image.
  m_Image = g_Records.data;
  return m_Image;
}
