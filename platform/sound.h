#pragma once

#include <QString>

#include <map>
#include <memory>
#include <string_view>

class QFile;

namespace velmor {

// Plays the game's sound files without waiting for them, through the desktop's event-sound
// library. A new sound stops the one playing.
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
    class Library;

    QString fileOnDisk(const QString& found);
    bool startPlaying(const QString& path);

    // Opened on the first sound, so a run that plays none never loads the library or an audio
    // backend.
    std::unique_ptr<Library> m_library;
    // The sound library reads files only: copies of the bundled sounds in memory, made on first
    // use; they go with the player, or with the process however it ends.
    std::map<QString, std::unique_ptr<QFile>> m_copies;
};

// Where a sound file is found: its path in the current directory first, then the bundled
// copy's resource path; empty when neither exists.
QString FindSound(const QString& fileName);

// The system's short beep.
void Beep();

} // namespace velmor
