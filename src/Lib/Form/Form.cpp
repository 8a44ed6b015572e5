// The scene base's defaults, the scene switch and RunSystem.
#include "Lib/Form/Form.h"

// Routes scene changes through one registered switcher: ChangeScene passes the id to SetNextScene,
// and Switch later hands over from the current form to the pending one. RunSystem drives the same
// object, so a switcher must be constructed before it is called.
CFormSwitcher* g_pFormSwitcher = nullptr;

CForm::~CForm() = default;
int CForm::Init(CForm*) { return 0; }
void CForm::Term(CForm*) {}

int CForm::ChangeScene(int id) { return g_pFormSwitcher ? g_pFormSwitcher->SetNextScene(id) : id; }

CFormSwitcher::CFormSwitcher() : m_pForm(nullptr), m_pNextForm(nullptr), m_bQuit(0) {
  g_pFormSwitcher = this;
}

CFormSwitcher::~CFormSwitcher() {
  // A switcher that is no longer the registered one must not clear its successor.
  if (g_pFormSwitcher == this) g_pFormSwitcher = nullptr;
}

int CFormSwitcher::Switch() {
  CForm* next = m_pNextForm;
  if (!next) return 0;
  CForm* previous = m_pForm;
  if (previous) previous->Term(next);
  const int result = next->Init(previous);
  // Assigned after Init, so m_pForm still names the old scene while Term and Init run.
  m_pForm = next;
  m_pNextForm = nullptr;
  return result;
}

int RunSystem() {
  CFormSwitcher* system = g_pFormSwitcher;
  if (!system) return 0;
  system->Init();
  system->Run();
  return system->Term();
}
