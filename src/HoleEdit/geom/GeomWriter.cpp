// The writer of a model image: two passes of the same sequence, the first only counting, the second
// filling one block of exactly that size; labels and fix-ups turn names into offsets and row counts.
#include <cstdio>
#include <cstring>

#include "HoleEdit/geom/HoleEditMakeGeom.h"
#include "Lib/Memory/MainHeap.h"
#include "qmk/qmkBase/qmkDebug.h"

// Without an image only the position advances, which is the whole counting pass. Each writer must
// therefore put the same number of bytes in both passes, since the first fixes the size of the
// block the second fills.
void HoleEditMakeGeom::PutWord(std::uint32_t word) {
  if (m_pImage) std::memcpy(m_pImage + m_uSize, &word, 4);
  m_uSize += 4;
}

void HoleEditMakeGeom::PutWords(std::initializer_list<std::uint32_t> words) {
  for (const std::uint32_t w : words) PutWord(w);
}

void HoleEditMakeGeom::PutFloat(float value) {
  std::uint32_t word;
  std::memcpy(&word, &value, 4);
  PutWord(word);
}

void HoleEditMakeGeom::PutFloats(std::initializer_list<float> values) {
  for (const float v : values) PutFloat(v);
}

void HoleEditMakeGeom::PutByte(std::uint8_t byte) {
  if (m_pImage) m_pImage[m_uSize] = byte;
  m_uSize += 1;
}

void HoleEditMakeGeom::PutBytes4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  PutByte(a);
  PutByte(b);
  PutByte(c);
  PutByte(d);
}

void HoleEditMakeGeom::PutName12(const char* name) {
  const std::size_t length = std::strlen(name);
  // Rounds up to 12: 13 characters take 24 bytes, an empty name none.
  const std::size_t size = (length + 11) / 12 * 12;
  for (std::size_t k = 0; k < size; ++k) PutByte(k < length ? static_cast<std::uint8_t>(name[k]) : 0);
}

void HoleEditMakeGeom::PutString16(const std::string& text) {
  // The terminator is counted before rounding: 15 characters take 16 bytes, 16 take 32.
  const std::size_t size = (text.size() + 1 + 15) / 16 * 16;
  for (std::size_t k = 0; k < size; ++k) PutByte(k < text.size() ? static_cast<std::uint8_t>(text[k]) : 0);
}

void HoleEditMakeGeom::Align(std::uint32_t n) {
  while (m_uSize % n != 0) PutByte(0xFF);
}

void HoleEditMakeGeom::AddLabel(const std::string& name) {
  if (m_pImage) m_Labels[name] = m_uSize;
}

void HoleEditMakeGeom::AddFixup(const std::string& a, const std::string& b, std::uint32_t divisor) {
  // The position is noted before the zero word is put, so it points at that word.
  if (m_pImage) m_Fixups.push_back({a, b, divisor, m_uSize});
  PutWord(0);
}

// Runs after the last writer, so a fix-up may name a label that is placed later. An unresolved one
// is logged and its word stays 0.
void HoleEditMakeGeom::ResolveFixups() {
  for (const Fixup& fixup : m_Fixups) {
    const auto a = m_Labels.find(fixup.a);
    const auto b = m_Labels.find(fixup.b);
    if (a == m_Labels.end() || b == m_Labels.end()) {
      AppLog("文字列[%s]が解決できません。\n", (a == m_Labels.end() ? fixup.a : fixup.b).c_str());
      continue;
    }
    // With a at 160, b at 64 and divisor 16 the word becomes 6. The subtraction is unsigned, so b
    // must not lie behind a.
    const std::uint32_t value = (a->second - b->second) / fixup.divisor;
    std::memcpy(m_pImage + fixup.at, &value, 4);
  }
  m_Fixups.clear();
}

ModelImage HoleEditMakeGeom::WriteImage(const std::vector<Writers>& writers) {
  m_pImage = nullptr;
  m_uSize = 0;
  m_Labels.clear();
  m_Fixups.clear();
  for (const Writers w : writers) (this->*w)();
  const std::uint32_t size = m_uSize;
  // The heap mode is changed for this one allocation and put back at once.
  const std::int32_t mode = SetHeapAllocMode(1);
  auto* image = static_cast<std::uint8_t*>(MemAlloc(size, __FILE__, __LINE__, 16));
  SetHeapAllocMode(mode);
  m_pImage = image;
  m_uSize = 0;
  for (const Writers w : writers) (this->*w)();
  ResolveFixups();
  // Returns the primitives to counting, so later calls cannot write into the finished image, which
  // now belongs to the caller.
  m_pImage = nullptr;
  m_Labels.clear();
  return {image, size};
}
