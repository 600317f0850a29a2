#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <string_view>

class QSoundEffect;

namespace velmor {

// Plays the game's sound files without waiting for them. A new sound stops the one playing.
class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();

    // Looks the file up in the current directory, then among the sounds bundled with the
    // program; where neither has it, or no audio output exists, sounds the beep instead.
    void play(std::string_view fileName);

private:
    // Made on the first sound, so a game that removes no row never loads the audio backend.
    std::unique_ptr<QSoundEffect> m_effect;
};

// Where a sound file is found: the current directory first, then the bundled copy; empty when
// neither exists.
QUrl FindSound(const QString& fileName);

// The system's short beep.
void Beep();

} // namespace velmor
