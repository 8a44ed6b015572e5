/*
 * Records what a prop model is given instead of reading its geometry: loads store a file name or a
 * data pointer, and ComputeBounds passes the stored model name to an installed callback for the
 * box. Reset drops names, data and box, but keeps visibility, mode, parent matrix and load count.
 */
#include "Game/StandIn/PropModel/PropModel.h"

#include <cstring>

#include "Lib/File/File.h"

void (*PropModel::s_pfnBounds)(const char*, Vector4*, Vector4*) = nullptr;

PropModel::PropModel()
    : m_ucVisible(1),
      m_ucDrawn(1),
      m_fFrame(0.0f),
      m_nMode(0),
      m_vMin{},
      m_vMax{},
      m_pParentMatrix(nullptr),
      m_pAttachA(nullptr),
      m_pData(nullptr),
      m_fAppliedFrame(0.0f),
      m_nLoads(0) {
  MatUnit(m_mWorld);
}

void PropModel::Reset() {
  m_sModel.clear();
  m_sAnim.clear();
  m_pData = nullptr;
  m_fFrame = 0.0f;
  m_vMin = Vector4{};
  m_vMax = Vector4{};
}

bool PropModel::LoadByName(const char* file) {
  CFile f;
  if (!f.Open(file)) return false;
  f.Close();
  const std::size_t n = std::strlen(file);
  // The length test keeps the suffix pointer inside names shorter than four characters. Only a
  // lower-case ".anm" counts as an animation; any other name replaces the model.
  if (n >= 4 && std::strcmp(file + n - 4, ".anm") == 0) {
    m_sAnim = file;
    m_fFrame = 0.0f;
  } else {
    m_sModel = file;
  }
  ++m_nLoads;
  return true;
}

void PropModel::LoadWithTextureList(const void* data, const void* list) {
  if (!data) return;
  m_pData = data;
  if (!list) m_fFrame = 0.0f;
  ++m_nLoads;
}

void PropModel::ComputeBounds() {
  m_vMin = Vector4{};
  m_vMax = Vector4{};
  if (s_pfnBounds && !m_sModel.empty()) s_pfnBounds(m_sModel.c_str(), &m_vMin, &m_vMax);
}

PropModelEx::PropModelEx()
    : m_vScale{1.0f, 1.0f, 1.0f, 1.0f}, m_vRotation{}, m_vPosition{0.0f, 0.0f, 0.0f, 1.0f} {}

void PropModelEx::UpdateTransform() {
  Matrix4 m;
  MatUnit(m);
  m.m[0][0] = m_vScale.x;
  m.m[1][1] = m_vScale.y;
  m.m[2][2] = m_vScale.z;
  MatRotXYZ(m, m, m_vRotation);
  MatTranslate(m_mWorld, m, m_vPosition);
}
