#pragma once

#include "run/kept_games.h"
#include "run/run_state.h"
#include "run/sounds.h"
#include "scores/score_record.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// The frozen moment after a lost game.
inline constexpr int EndPauseMilliseconds = 500;

// What a run asks of the front-end around it: the desktop's program does it with the real sound,
// beep, sleep, windows, message box and score file; the page with its audio, timers, boxes and
// the browser's storage; tests record the calls. A call that takes a continuation may answer at
// once (the desktop blocks meanwhile) or later (the page goes on meanwhile); nothing moves in the
// game until it does.
class RunHost {
public:
    using Then = std::function<void()>;
    using Recorded = std::function<void(const GameRecord&)>;
    using Kept = std::function<void(const std::string& problem)>;

    virtual ~RunHost() = default;

    // Starts a sound file and returns at once; a new sound stops the one playing.
    virtual void playSound(std::string_view fileName) = 0;
    virtual void beep() = 0;
    // The game stands still for a moment, no key taken; over() when it has passed.
    virtual void pause(int milliseconds, Then over) = 0;
    // Reads the score file's bytes again, hands them to record and writes the bytes it gives back
    // in their place, as one change that no other copy of the game comes between; done() with
    // what came of it once it is kept, or has failed.
    virtual void recordInFile(RecordStep record, Recorded done) = 0;
    // Keeps the lost game's log beside the score file, as the score file is kept, and removes the
    // logs no longer to keep (GameLogsToForget) by the tables as the record left them; done() with
    // what the player is to hear when it could not be kept, or nothing.
    virtual void keepGameLog(const KeptGame& game, Kept done) = 0;
    // An exclamation box over the game window; closed() when the player has closed it.
    virtual void showMessage(const std::string& text, Then closed) = 0;
    // Makes and shows a new menu window, whose load reads the score file back.
    virtual void showMenuWindow() = 0;
    // Closes the game window without the quit question.
    virtual void closeGameWindow() = 0;
};

// The end of a lost game, begun from inside the game's last tick: the end sound, a beep, the
// frozen pause, and meanwhile the game's score for PlayerName at SpeedLevel recorded in the score
// file (named scoreFile in the messages), then its log kept; once all are over, what the player is
// to hear of them, and the game window left for a new menu window.
void EndGame(RunState& run, const std::filesystem::path& scoreFile, RunHost& host);

// The end of a game's log shown again: the end sound, a beep and the frozen pause, then over();
// nothing is recorded or kept.
void EndReplay(RunHost& host, RunHost::Then over);

// What a record in the score file gives the player to read, in order: a damaged or unreadable
// file (told once a run), then a file that could not be written.
std::vector<std::string> WhatToTell(RunState& run, const std::filesystem::path& scoreFile,
                                    const GameRecord& record);

} // namespace velmor
