#include "scores/end_game.h"

#include "scores/score_record.h"

namespace velmor {

void EndGame(ScoreState& scores, std::int32_t score, const std::filesystem::path& scoreFile,
             EndGameHost& host, const std::filesystem::path& formerScoreFile) {
    host.playSound("gameover.wav");
    host.beep();
    host.pause();
    const GameRecord record = RecordGameResult(scores, score, scoreFile, formerScoreFile);
    if (const std::string problem = ReadFailureMessage(record.ReadFrom, record.Read);
        !problem.empty()) {
        host.reportReadFailure(problem);
    }
    if (!record.Write.Ok) {
        host.reportWriteFailure(WriteFailureMessage(scoreFile, record.Write));
    }
    // The menu is up before the game window goes: with no window left the program would end.
    host.showMenuWindow();
    host.closeGameWindow();
}

} // namespace velmor
