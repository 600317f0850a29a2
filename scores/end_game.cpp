#include "scores/end_game.h"

#include "scores/score_record.h"

namespace velmor {

void EndGame(ScoreState& scores, std::int32_t score, const std::filesystem::path& scoreFile,
             EndGameHost& host) {
    host.playSound("gameover.wav");
    host.beep();
    host.pause();
    const GameRecord record = RecordGameResult(scores, score, scoreFile);
    if (const std::string problem = ReadFailureMessage(scoreFile, record.Read); !problem.empty()) {
        host.reportReadFailure(problem);
    }
    if (!record.Write.Ok) {
        host.reportWriteFailure(WriteFailureMessage(scoreFile, record.Write));
    }
    // The game window goes before the menu comes, so that the two are never held at once.
    host.closeGameWindow();
    host.showMenuWindow();
}

} // namespace velmor
