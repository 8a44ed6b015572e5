// The head-up display's data: the round's loading-screen pictures, the five texture archives and the
// power gauge's stick model.
#include <string>

#include "DataSets.h"
#include "fixtures/BallPack.h"
#include "fixtures/InpanePictures.h"

namespace demo {

void AddInpaneData(DemoFolder& folder) {
  auto& inpane = folder.Archive("DIMG0/INPANE");
  inpane.File("inpane/loading00.lza", fixtures::LoadingBackgroundLza());
  inpane.File("inpane/logo00.lza", fixtures::LoadingLogoLza());
  inpane.File("inpane/LargeAlphabet.lza", fixtures::LargeAlphabetLza());
  inpane.File("inpane/sub.lza", fixtures::InpaneArchiveLza(0));
  inpane.File("inpane/training.lza", fixtures::InpaneArchiveLza(1));
  // The power gauge's stick: a lit square on the dial, with its texture beside it.
  const char* stick = "inpane/model/stick/stick_gradation4/";
  inpane.File(std::string(stick) + "stick_gradation4.gom",
              fixtures::BallModelFile("stick_gradation4.tm2", 8.0f));
  inpane.File(std::string(stick) + "stick_gradation4.anm", fixtures::BallModelAnimation(0.0f));
  inpane.File(std::string(stick) + "stick_gradation4.tm2", fixtures::BallSolidTexture(0x80C0C0C0u));
  auto& result = folder.Archive("DIMG0/RESULT");
  result.File("result/ResultScoreCard.lza", fixtures::InpaneArchiveLza(2));
  result.File("result/ResultRanking2.lza", fixtures::InpaneArchiveLza(3));
  result.File("result/ResultSkinsScore2.lza", fixtures::InpaneArchiveLza(4));
}

}  // namespace demo
