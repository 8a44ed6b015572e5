#pragma once
// Scene 9, the end of the application: closes the window when it starts.
#include "Lib/Form/Form.h"

class CExitForm : public CForm {
 public:
  void Update() override {}
  int Init(CForm* previous) override;
};
