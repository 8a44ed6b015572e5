// Forms in the slots of scenes that are not built yet.
#include "GameSystem/PendingForm.h"

#include "qmk/qmkBase/qmkDebug.h"

namespace {
// Fills a scene slot with a form that logs its id once and asks for a follow-up scene; -1, as for
// scene 2, means it stays.
constexpr int kNextScene[9] = {1, 2, -1, 2, 2, 2, 3, 2, 2};
}  // namespace

int PendingFormNextScene(int id) { return id >= 0 && id < 9 ? kNextScene[id] : -1; }

CPendingForm::CPendingForm(int id, int next) : m_nId(id), m_nNext(next) {}

int CPendingForm::Init(CForm*) {
  if (!m_bLogged) {
    m_bLogged = true;
    AppLog("scene %d: not built yet, next scene %d\n", m_nId, m_nNext);
  }
  // Cleared on each entry so that a revisit asks again, while the flag keeps Update from repeating
  // the request within one visit.
  m_bRequested = false;
  return 0;
}

void CPendingForm::Update() {
  if (m_nNext >= 0 && !m_bRequested) {
    m_bRequested = true;
    ChangeScene(m_nNext);
  }
}
