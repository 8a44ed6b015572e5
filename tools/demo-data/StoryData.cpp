// The story's data set: episode 22 with its stage, window pack, font and animation archive, episode 23
// (the third tournament's) on the same stage, and each episode's sound set 0 (one chime of the system
// bank's bell) in DIMG0/SE.
#include <string>

#include "DataSets.h"
#include "fixtures/SoundBank.h"
#include "fixtures/StoryFiles.h"

namespace demo {

const char kStorySoundSet[] = "SE/se_ep/Ep22_0/Ep22_0_00";
const char kThirdTournamentSoundSet[] = "SE/se_ep/Ep23_0/Ep23_0_00";

void AddStory(DemoFolder& folder) {
  fixtures::PackDirBuilder& archive = folder.Archive("DIMG0/SCENARIO");
  for (auto& [path, bytes] : fixtures::StoryDemoFiles()) archive.File(path, std::move(bytes));
  for (auto& [path, bytes] : fixtures::StoryEpisodeFiles(23, fixtures::StoryThirdTournamentEpisode()))
    archive.File(path, std::move(bytes));

  fixtures::WaveBankFiles wave;
  wave.Sound(kSystemSoundFiles[1]);
  wave.Tone(0, 0, 0, {0, 90, 64, 7, 0});
  using Seq = fixtures::SeqBankFile;
  Seq seq;
  seq.Sequence(0, 0, Seq::Notes({Seq::Note(0, 0, 0)}));
  for (const std::string bank : {kStorySoundSet, kThirdTournamentSoundSet})
    folder.Archive("DIMG0/SE")
        .File(bank + ".sq", seq.Bytes())
        .File(bank + ".whd", wave.Whd())
        .File(bank + ".wbd", wave.Wbd());
}

}  // namespace demo
