// The game's sounds on Windows: the system's own sound call plays each file from memory, on a
// thread of its own; a new sound stops the one playing.
#include "platform/sound.h"

#include <QByteArray>
#include <QFile>

#include <windows.h>

#include <mmsystem.h>

namespace velmor {

class SoundPlayer::Backend {
public:
    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // The sound playing when the player goes is stopped before its bytes are.
    ~Backend() { stop(); }

    // The sound's bytes stay here while the system plays them.
    bool startPlaying(const QString& found) {
        QFile file(found);
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        QByteArray bytes = file.readAll();
        stop();
        m_playing = std::move(bytes);
        return PlaySoundA(m_playing.constData(), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT) !=
               FALSE;
    }

private:
    static void stop() { PlaySoundA(nullptr, nullptr, 0); }

    QByteArray m_playing;
};

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::play(std::string_view fileName) {
    if (!m_backend) {
        m_backend = std::make_unique<Backend>();
    }
    const QString found = FindSound(QString::fromUtf8(fileName.data(), std::ssize(fileName)));
    if (found.isEmpty() || !m_backend->startPlaying(found)) {
        Beep();
    }
}

} // namespace velmor
