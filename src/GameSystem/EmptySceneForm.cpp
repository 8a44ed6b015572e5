// Forms in the slots of scenes the program made no maker for.
#include "GameSystem/EmptySceneForm.h"

#include "qmk/qmkBase/qmkDebug.h"

namespace {
constexpr int kNextScene[9] = {1, 2, -1, 2, 2, 2, 3, 2, 2};
}  // namespace

int EmptySceneNextScene(int id) { return id >= 0 && id < 9 ? kNextScene[id] : -1; }

CEmptySceneForm::CEmptySceneForm(int id, int next) : m_nId(id), m_nNext(next) {}

int CEmptySceneForm::Init(CForm*) {
  if (!m_bLogged) {
    m_bLogged = true;
    AppLog("scene %d: none in this program, next scene %d\n", m_nId, m_nNext);
  }
  m_bRequested = false;
  return 0;
}

void CEmptySceneForm::Update() {
  if (m_nNext >= 0 && !m_bRequested) {
    m_bRequested = true;
    ChangeScene(m_nNext);
  }
}
