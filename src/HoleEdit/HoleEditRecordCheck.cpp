// The check of a hole record taken from outside (a save file, the default courses) before it is
// edited or built: a record that breaks the format is refused with one log line.
#include <cmath>

#include "HoleEdit/HoleEditData.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

bool IsFinite(const Vector4& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Refuse(const char* what, std::int32_t value) {
  AppLog("hole edit: a hole record is refused (%s %d); it counts as empty\n", what, value);
  return false;
}

}  // namespace

bool HoleEditData::CheckRecord() const {
  if (m_nPar < 3 || m_nPar > 5) return Refuse("par", m_nPar);
  std::int16_t width, length;
  GetSizeForPar(m_nPar, &width, &length);
  if (m_sWidth != width || m_sLength != length) return Refuse("width", m_sWidth);
  if (m_sGridX != (GRID_COLUMNS - GetPlayableColumns()) / 2 ||
      m_sGridZ != (GRID_ROWS - GetPlayableRows()) / 2)
    return Refuse("first column", m_sGridX);
  for (std::int32_t i = 0; i < GRID_CELLS; ++i) {
    if ((m_usCell[i] & 15u) >= SURFACE_KIND_COUNT) return Refuse("surface kind at cell", i);
    if ((m_usCell[i] >> 4) > GRID_HEIGHT_MAX) return Refuse("height at cell", i);
  }
  if (!IsFinite(m_vTee) || !IsFinite(m_vPin)) return Refuse("tee or pin position", 0);
  for (std::int32_t i = 0; i < 4; ++i)
    if (!IsFinite(m_vTarget[i])) return Refuse("target position", i);
  if (m_nObjectCount < 0 || m_nObjectCount > HOLE_MAX_OBJECTS) return Refuse("object count", m_nObjectCount);
  for (std::int32_t i = 0; i < m_nObjectCount; ++i) {
    if (m_Object[i].m_nKind < 0 || m_Object[i].m_nKind >= OBJECT_KIND_COUNT)
      return Refuse("object kind", m_Object[i].m_nKind);
    if (!IsFinite(m_Object[i].m_vPos)) return Refuse("object position", i);
  }
  return true;
}
