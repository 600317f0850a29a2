// The game's sounds where the desktop's event-sound library is not at hand (macOS, or Linux built
// with the portable services): the beep alone. The toolkit's own player, Qt Multimedia's sound
// effect, starts a sound only once the program's event loop has seen its file loaded, so the
// end-of-game sound, asked for just before the blocking pause, would sound after it; and it brings
// its codec stack into the program at start.
#include "platform/sound.h"

namespace velmor {

// The beep keeps nothing between sounds, so none is ever made.
class SoundPlayer::Backend {};

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

// NOLINTNEXTLINE(readability-convert-member-functions-to-static): one player for every system
void SoundPlayer::play(std::string_view /*fileName*/) {
    Beep();
}

} // namespace velmor
