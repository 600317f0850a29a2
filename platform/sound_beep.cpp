// The game's sounds where the desktop's event-sound library is not at hand (Windows, macOS): the
// beep alone. The toolkit's own player, Qt Multimedia's sound effect, starts a sound only once the
// program's event loop has seen its file loaded, so the end-of-game sound, asked for just before
// the blocking pause, would sound after it; and it brings its codec stack into the program at
// start.
#include "platform/sound.h"

#include <QTemporaryFile>

namespace velmor {

// Nothing to open: the copies and the library that the header keeps stay empty here.
class SoundPlayer::Library {};

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::play(std::string_view /*fileName*/) {
    Beep();
}

} // namespace velmor
