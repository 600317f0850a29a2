#pragma once

#include <QString>

#include <memory>
#include <string_view>

namespace velmor {

// Plays the game's sound files without waiting for them. A new sound stops the one playing.
class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Looks the file up in the current directory, then among the sounds bundled with the
    // program; where neither has it, or nothing can play it, sounds the beep instead.
    void play(std::string_view fileName);

private:
    // What this system plays the sounds through, and what it keeps between them. Made on the
    // first sound, so a run that plays none loads nothing for them.
    class Backend;
    std::unique_ptr<Backend> m_backend;
};

// Where a sound file is found: its path in the current directory first, then the bundled
// copy's resource path; empty when neither exists.
QString FindSound(const QString& fileName);

// The system's short beep.
void Beep();

} // namespace velmor
