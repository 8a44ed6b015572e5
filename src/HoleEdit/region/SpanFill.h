#pragma once
// The scanline flood fill of the labelling, the island test and the levelling: a seed is extended to
// the run of fillable cells in its row, the run is marked, and a seed is pushed for every run of
// fillable cells in the rows above and below within the run's columns. Seeds wait in a ring of 32,768
// entries; a seed pushed into a full ring is dropped (the fill goes on with those it holds).
#include <cstdint>
#include <vector>

class SeedRing {
 public:
  static constexpr std::int32_t kCapacity = 32768;
  SeedRing() : m_Seeds(kCapacity), m_nHead(0), m_nCount(0) {}
  void Push(std::int32_t c, std::int32_t r) {
    if (m_nCount == kCapacity) return;
    m_Seeds[(m_nHead + m_nCount) % kCapacity] = {static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)};
    ++m_nCount;
  }
  bool Pop(std::int32_t* c, std::int32_t* r) {
    if (m_nCount == 0) return false;
    *c = m_Seeds[m_nHead].c;
    *r = m_Seeds[m_nHead].r;
    m_nHead = (m_nHead + 1) % kCapacity;
    --m_nCount;
    return true;
  }

 private:
  struct Seed {
    std::int16_t c, r;
  };
  std::vector<Seed> m_Seeds;
  std::int32_t m_nHead, m_nCount;
};

// Fills from (c, r) inside columns cMin..cMax and rows rMin..rMax. fillable(c, r): the cell may be
// filled (and is not yet); onRun(r, left, right) marks a run, onSeed(c, r) accepts a pushed seed;
// either returning false stops the fill, and SpanFill then returns false.
template <typename Fillable, typename OnRun, typename OnSeed>
bool SpanFill(SeedRing& ring, std::int32_t c, std::int32_t r, std::int32_t cMin, std::int32_t cMax,
              std::int32_t rMin, std::int32_t rMax, Fillable fillable, OnRun onRun, OnSeed onSeed) {
  ring.Push(c, r);
  std::int32_t sc, sr;
  while (ring.Pop(&sc, &sr)) {
    if (!fillable(sc, sr)) continue;
    std::int32_t left = sc, right = sc;
    while (left > cMin && fillable(left - 1, sr)) --left;
    while (right < cMax && fillable(right + 1, sr)) ++right;
    if (!onRun(sr, left, right)) return false;
    for (const std::int32_t row : {sr - 1, sr + 1}) {
      if (row < rMin || row > rMax) continue;
      for (std::int32_t x = left; x <= right; ++x) {
        if (!fillable(x, row) || (x > left && fillable(x - 1, row))) continue;
        if (!onSeed(x, row)) return false;
        ring.Push(x, row);
      }
    }
  }
  return true;
}
