// The story's actor model.
#include "Scenario/ScenarioModel.h"

#include "Scenario/Episode/ScenarioCore.h"
#include "Scenario/ScenarioWorld.h"

// Keeps an actor's stage position and builds its matrix. SetPositionIndex only stores a position
// of the current core's world; RebuildTransform works from the separate scale, rotation and
// translation, so a stored position does not move the model by itself.
CScenarioModel::CScenarioModel() = default;

CScenarioModel::~CScenarioModel() = default;

void CScenarioModel::SetPositionIndex(int p) {
  m_nPosIndex = p;
  const CScenarioWorld* world = g_pScenarioCore ? g_pScenarioCore->GetWorld() : nullptr;
  if (p < 0 || p >= CScenarioWorld::kPositions || !world) {
    // Positions outside the table read as zero, as a position the stage does not name.
    m_vPos = Vector4{0.0f, 0.0f, 0.0f, p == -1 ? 0.0f : 1.0f};
    m_vRot = Vector4{0.0f, 0.0f, 0.0f, p == -1 ? 0.0f : 1.0f};
    return;
  }
  m_vPos = world->m_vPosition[p];
  m_vRot = world->m_vRotation[p];
}

void CScenarioModel::RebuildTransform() {
  // Degrees are converted only while the flag is 0, 90 becoming about 1.5708; radians set directly
  // are kept. The flags end at 1, so new degrees need m_bRotationSet cleared first.
  if (!m_bRotationSet) {
    m_vRotation = {m_vRotationDeg.x * 0.017453292f, m_vRotationDeg.y * 0.017453292f,
                   m_vRotationDeg.z * 0.017453292f, 1.0f};
  }
  Matrix4 m;
  MatUnit(m);
  m.m[0][0] = m_vScale.x;
  m.m[1][1] = m_vScale.y;
  m.m[2][2] = m_vScale.z;
  MatRotXYZ(m, m, m_vRotation);
  MatTranslate(m, m, m_vTranslation);
  *GetMatrix() = m;
  m_bScaleSet = m_bRotationSet = m_bTranslationSet = 1;
}
