#include "fuzz_support.h"

#include "run/game_log.h"

// Reads any bytes as a game log and replays them: the reader refuses what is not a log without
// reading past the bytes, a log read writes back as the very same bytes, and a replay called a
// whole game is lost at the log's tick with the log's score.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmor;
    using namespace velmor::fuzz;
    const std::string bytes = BytesOf(data, size);
    const DecodedGameLog decoded = DecodeGameLog(bytes);
    Require(decoded.Fault || EncodeGameLog(decoded.Log) == bytes, "a log has one writing only");
    Require(decoded.Log.Keys.size() <= bytes.size(), "no more keys than bytes");
    const GameLogReplay replay = ReplayGameLog(bytes);
    Require(!decoded.Fault || replay.Fault == decoded.Fault,
            "the replay refuses what the reader does");
    Require(replay.Fault ||
                (replay.Ticks == replay.Log.LossTick && replay.Final.Score == replay.Log.Score),
            "a whole game is lost at its loss tick with its score");
    Require(replay.Ticks <= LongestGameTicks, "no replay runs past the longest game");
    return 0;
}
