#include "run/game_end.h"

#include "run/menu.h"
#include "scores/score_file.h"

#include <memory>
#include <utility>

namespace velmor {

namespace {

// A game's end while the host finishes what it was asked: the pause and the record go on at the
// same time, and the messages come once both are over, one after the other.
class GameEnd final : public std::enable_shared_from_this<GameEnd> {
public:
    GameEnd(RunState& run, std::filesystem::path scoreFile, RunHost& host, KeptGame game)
        : m_run(run), m_scoreFile(std::move(scoreFile)), m_host(host), m_game(std::move(game)) {}

    void pauseOver() {
        m_pauseOver = true;
        goOn();
    }

    // The log is kept once the record is, by the tables the record left. A save of the score
    // file that failed is told, and the log's then alone is not: the same disk, the same storage.
    void recorded(const GameRecord& record) {
        m_toTell = WhatToTell(m_run, m_scoreFile, record);
        m_game.TablesWhole = !record.Read.Damaged && record.Read.Unreadable.empty();
        m_host.keepGameLog(m_game, [end = shared_from_this(),
                                    told = !record.Write.Ok](const std::string& problem) {
            if (!problem.empty() && !told) {
                end->m_toTell.push_back(problem);
            }
            end->m_recorded = true;
            end->goOn();
        });
    }

private:
    void goOn() {
        if (m_pauseOver && m_recorded) {
            tellNext();
        }
    }

    void tellNext() {
        if (m_told == m_toTell.size()) {
            // The menu is up before the game window goes: with no window left the program would
            // end.
            m_host.showMenuWindow();
            m_host.closeGameWindow();
            return;
        }
        m_host.showMessage(m_toTell[m_told++], [end = shared_from_this()] { end->tellNext(); });
    }

    RunState& m_run;
    std::filesystem::path m_scoreFile;
    RunHost& m_host;
    KeptGame m_game;
    bool m_pauseOver = false;
    bool m_recorded = false;
    std::vector<std::string> m_toTell;
    std::size_t m_told = 0;
};

} // namespace

void EndGame(RunState& run, const std::filesystem::path& scoreFile, RunHost& host) {
    host.playSound(GameOverSound);
    host.beep();
    const auto end =
        std::make_shared<GameEnd>(run, scoreFile, host, LostGameLog(run, UnixMilliseconds()));
    host.pause(EndPauseMilliseconds, [end] { end->pauseOver(); });
    // The game is over and its score final: what of it is kept, is kept from here.
    host.recordInFile(
        [&run](const ByteSource& old) { return RecordInBytes(run.Scores, run.Game.Score, old); },
        [end](const GameRecord& record) { end->recorded(record); });
}

void EndReplay(RunHost& host, RunHost::Then over) {
    host.playSound(GameOverSound);
    host.beep();
    host.pause(EndPauseMilliseconds, std::move(over));
}

std::vector<std::string> WhatToTell(RunState& run, const std::filesystem::path& scoreFile,
                                    const GameRecord& record) {
    std::vector<std::string> toTell;
    if (std::string problem = ReadFailureMessage(record.ReadFrom, record.Read);
        !problem.empty() && TakeDamageReport(run)) {
        toTell.push_back(std::move(problem));
    }
    if (!record.Write.Ok) {
        toTell.push_back(WriteFailureMessage(scoreFile, record.Write));
    }
    return toTell;
}

} // namespace velmor
