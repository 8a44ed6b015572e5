#pragma once
// Course descriptions for the course-data tests: out-of-bounds polygons, tees and shot points written
// as .hep text and parsed, and a capture of the error reports.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HiErrorLog.h"
#include "CourseEdit/hep/TextFile.h"
#include "CourseEdit/hep/hep.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Utillty/HiError.h"
#include "fixtures/HepText.h"

namespace coursetest {

using XZ = std::pair<float, float>;
using Outline = std::vector<XZ>;

inline std::string Num(float v) { return std::to_string(v); }

// A Design section with one ".OB" polygon per outline (height y).
inline HepText OBSection(const std::vector<Outline>& outlines, float y = 0.0f) {
  HepText text = HepText::Volume();
  text.Section("Design").List("OB");
  for (const Outline& outline : outlines) {
    text.Line(".OB");
    for (const XZ& p : outline) text.Key(".POS", Num(p.first) + ", " + Num(y) + ", " + Num(p.second));
  }
  return text;
}

inline std::unique_ptr<CHep> Parse(HepText text) {
  if (!GetMainHeap()) InitMemory();
  static std::string buffer;
  buffer = text.Section("EOF").Str();
  CTextFile file;
  file.SetBuffer("maingame/hep/test.hep", buffer.data(), static_cast<std::uint32_t>(buffer.size()));
  auto hep = std::make_unique<CHep>();
  hep->Parse(file);
  return hep;
}

// The error channel's texts while a test runs.
using Reports = HiErrorLog;

}  // namespace coursetest
