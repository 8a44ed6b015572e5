// The company logo's data set: the notice pictures' pack in the logo archive.
#include "DataSets.h"
#include "fixtures/LogoPack.h"

namespace demo {

void AddLogoPack(DemoFolder& folder) {
  folder.Archive("DIMG0/CORPLOGO").File("corplogo/logo.lza", fixtures::LogoPackLza());
}

}  // namespace demo
