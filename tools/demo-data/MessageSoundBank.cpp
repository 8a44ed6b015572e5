// The club house's message bank: one effect, a chime of the system bank's bell and tick, which the
// menu holds in sequencer bank 8 while it runs.
#include <string>

#include "DataSets.h"
#include "fixtures/SoundBank.h"

namespace demo {

const char kMessageSoundBank[] = "SE/se_message1/se_message1";

void AddMessageSoundBank(DemoFolder& folder) {
  fixtures::WaveBankFiles wave;
  wave.Sound(kSystemSoundFiles[1]);  // the bell
  wave.Sound(kSystemSoundFiles[0]);  // the tick
  wave.Tone(0, 0, 0, {0, 90, 64, 12, 0});
  wave.Tone(0, 0, 1, {1, 70, 64, 0, 0});

  using Seq = fixtures::SeqBankFile;
  Seq seq;
  seq.Sequence(0, 0, Seq::Notes({Seq::Note(0, 0, 0), Seq::Note(0, 0, 1)}));

  const std::string bank = kMessageSoundBank;
  folder.Archive("DIMG0/SE")
      .File(bank + ".sq", seq.Bytes())
      .File(bank + ".whd", wave.Whd())
      .File(bank + ".wbd", wave.Wbd());
}

}  // namespace demo
