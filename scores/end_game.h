#pragma once

#include "scores/score_state.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmor {

// The frozen moment after a lost game.
inline constexpr int EndPauseMilliseconds = 500;

// What the end of a game asks of the program around it. The program does it with the real
// sound, beep, sleep, windows and message box; tests record the calls.
class EndGameHost {
public:
    virtual ~EndGameHost() = default;

    virtual void playSound(std::string_view fileName) = 0;
    virtual void beep() = 0;
    // Blocks the program's thread for a moment: nothing moves and no key is taken meanwhile.
    virtual void pause() = 0;
    // A score file found damaged or unreadable just before the result was recorded.
    virtual void reportReadFailure(const std::string& message) = 0;
    virtual void reportWriteFailure(const std::string& message) = 0;
    // Makes and shows a new menu window, whose load reads the score file back.
    virtual void showMenuWindow() = 0;
    // Closes the game window without the quit question.
    virtual void closeGameWindow() = 0;
};

// The end of a lost game, run from inside the game's last tick: marks it with the end sound, a
// beep and a frozen pause, records the score for PlayerName at SpeedLevel in the tables read
// again from the score file at path (or while it is not there, from formerScoreFile, as
// RecordGameResult reads), rewriting the file only when the table changed, and leaves the game
// window for a new menu window.
void EndGame(ScoreState& scores, std::int32_t score, const std::filesystem::path& scoreFile,
             EndGameHost& host, const std::filesystem::path& formerScoreFile = {});

} // namespace velmor
