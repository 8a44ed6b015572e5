// The memory-card screen's data set: the pack made current while the panel loads (with the message
// font and the panel pack inside), the panel pack itself in the menu archive, and the font in the
// font archive.
#include "DataSets.h"
#include "fixtures/McPanelPack.h"

namespace demo {

void AddMemoryCardPanel(DemoFolder& folder) {
  folder.Archive("DIMG0/MENU0")
      .File("menu/MemoryCard/mc_pack.lza", fixtures::McLoadPackLza())
      .File("menu/MemoryCard/mc.lza", fixtures::McPanelPackLza());
  folder.Archive("DIMG0/FONT").File("menu/font/mcfont.lza", fixtures::McFontPackLza());
}

}  // namespace demo
