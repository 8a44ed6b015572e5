// The golfer preview's data set: for golfers 0 and 7 the four colour packs (the simple figure in
// pack 0, its texture in each, the shirt's colour by pack) and the standing animation.
#include "DataSets.h"
#include "fixtures/CharaPreviewFiles.h"

namespace demo {

void AddCharaPreview(DemoFolder& folder) {
  for (int golfer : {0, 7})
    for (auto& [path, bytes] : fixtures::CharaPreviewFiles(golfer))
      folder.Archive(path.rfind("menu/", 0) == 0 ? "DIMG0/MENU0" : "DIMG0/CHARA")
          .File(path, std::move(bytes));
}

}  // namespace demo
