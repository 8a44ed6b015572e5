// The cup of the hole's pin opened, the other two covered, and the route laid from the chosen tee.
#include <cstdio>
#include <cstring>

#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"

// Takes the tee and pin choice from the game state, using 0 for a missing or out-of-range one, and
// looks up their positions in the course data, which must be built by then. The caps' collision
// and shapes are then switched to match, and the route is laid last from the same two indices.
void Course::SetupCupCaps() {
  if (!m_pCourseModel) return;
  HoleInfo* hole = g_pGameState ? g_pGameState->GetCurrentHoleInfo() : nullptr;
  m_nTeeIndex = g_pGameState ? g_pGameState->GetRoundState()->m_ucTeeChoice : 0;
  if (m_nTeeIndex < 0 || m_nTeeIndex > 3) m_nTeeIndex = 0;
  m_vTeePos = m_CourseData.GetTee(m_nTeeIndex);
  m_nPinVariant = hole ? hole->m_ucPin : 0;
  if (m_nPinVariant < 0 || m_nPinVariant > 2) m_nPinVariant = 0;
  m_vPinPos = m_CourseData.GetPin(m_nPinVariant);

  if (CCollisionComponent* c = m_pCourseModel->m_pCollision) {
    for (int i = 0; i < 3; ++i) {
      char upper[16], lower[16];
      std::snprintf(upper, sizeof upper, "CupCap%02d", i);
      std::snprintf(lower, sizeof lower, "cupcap%02d", i);
      CCollisionPart* part = nullptr;
      for (const char* name : {upper, lower}) {
        for (int p = 0; p < c->m_partCount && !part; ++p) {
          if (c->m_parts[p].m_name && std::strcmp(c->m_parts[p].m_name, name) == 0) part = &c->m_parts[p];
        }
        if (part) break;
      }
      // With pin 1, part 01 stops colliding while 00 and 02 stay solid.
      if (part) part->m_collidable = i == m_nPinVariant ? 0 : 1;
    }
  }
  // All three get true before the pin's own gets false, so an earlier pin choice does not linger.
  for (int i = 0; i < 3; ++i) {
    char lower[16], upper[16];
    std::snprintf(lower, sizeof lower, "cupcap%02d", i);
    std::snprintf(upper, sizeof upper, "CupCap%02d", i);
    m_pCourseModel->m_Model.FindShape(lower, true);
    m_pCourseModel->m_Model.FindShape(upper, true);
  }
  char lower[16], upper[16];
  std::snprintf(lower, sizeof lower, "cupcap%02d", m_nPinVariant);
  std::snprintf(upper, sizeof upper, "CupCap%02d", m_nPinVariant);
  // The model object adds the "shape_" prefix itself.
  m_pCourseModel->m_Model.FindShape(lower, false);
  m_pCourseModel->m_Model.FindShape(upper, false);

  // The par comes from the hole record, so without one no route is laid.
  if (hole) m_CourseData.BuildRoute(0, m_nTeeIndex, m_nPinVariant, hole->GetPar() == 3, hole);
}
