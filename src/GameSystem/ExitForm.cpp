// The exit scene.
#include "GameSystem/ExitForm.h"

#include "qmk/qmkApp.h"

int CExitForm::Init(CForm*) {
  PostCloseMessage();
  return 0;
}
