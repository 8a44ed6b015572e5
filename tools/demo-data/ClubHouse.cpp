// The club house's data set (in the archive's one "menu" folder, which names are looked up in
// without regard to case): the common menu pack with the guide bar's pictures, the club-house
// pack, the noise picture and the title's pack, all in the menu archive.
#include "DataSets.h"
#include "fixtures/MenuPacks.h"

namespace demo {

void AddClubHouse(DemoFolder& folder) {
  folder.Archive("DIMG0/MENU0")
      .File("menu/common.lza", fixtures::MenuCommonPackLza())
      .File("menu/model/club_house.lza", fixtures::ClubHousePackLza())
      .File("menu/00_051_noize.tm2", fixtures::MenuNoisePicture())
      .File("menu/Title.lza", fixtures::TitlePackLza());
}

}  // namespace demo
