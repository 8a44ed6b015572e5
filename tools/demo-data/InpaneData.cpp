// The head-up display's data: the round's loading-screen pictures and the five texture archives.
#include "DataSets.h"
#include "fixtures/InpanePictures.h"

namespace demo {

void AddInpaneData(DemoFolder& folder) {
  auto& inpane = folder.Archive("DIMG0/INPANE");
  inpane.File("inpane/loading00.lza", fixtures::LoadingBackgroundLza());
  inpane.File("inpane/logo00.lza", fixtures::LoadingLogoLza());
  inpane.File("inpane/LargeAlphabet.lza", fixtures::LargeAlphabetLza());
  inpane.File("inpane/sub.lza", fixtures::InpaneArchiveLza(0));
  inpane.File("inpane/training.lza", fixtures::InpaneArchiveLza(1));
  auto& result = folder.Archive("DIMG0/RESULT");
  result.File("result/ResultScoreCard.lza", fixtures::InpaneArchiveLza(2));
  result.File("result/ResultRanking2.lza", fixtures::InpaneArchiveLza(3));
  result.File("result/ResultSkinsScore2.lza", fixtures::InpaneArchiveLza(4));
}

}  // namespace demo
