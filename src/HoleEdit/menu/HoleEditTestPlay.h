#pragma once
// The test play of the edited hole: the question "本当にテストプレイしますか？" that opens on yes,
// and the hand-over to the editor scene, which plays the current hole as a round and comes back to
// its edit page.
#include <cstdint>

class HoleEditMenuCore;

namespace HoleEditTestPlay {

enum Answer : std::int32_t { kStay = 0, kClose = 1, kStarted = 2 };

const char* QuestionText();
// The main wheel's test-play entry: stores the current hole and validates it into errorBits; a
// playable hole (no bits) sets the answer to yes, since the question always opens on yes. True then.
bool Check(std::uint32_t& errorBits, std::int32_t& yesNo);
// The open question's input over the page's answer (0 yes, 1 no): circle on no closes it silently,
// circle on yes stores the hole and starts the test play, cross closes it, left and right toggle.
Answer QuestionInput(HoleEditMenuCore& page, std::int32_t& yesNo);
// Raises the scene's test-play request, switches the page chain to the entry page and fades out.
void Request(HoleEditMenuCore& page);
// The question window slid in by slide (0 out .. 10 in), the answer pulsing by frame.
void Draw(HoleEditMenuCore& page, std::int32_t yesNo, std::int32_t slide, std::int32_t frame);

}  // namespace HoleEditTestPlay
