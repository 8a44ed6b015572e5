// The exit scene.
#include "GameSystem/ExitForm.h"

#include "qmk/qmkApp/qmkApp.h"

int CExitForm::Init(CForm*) {
  PostCloseMessage();
  return 0;
}
