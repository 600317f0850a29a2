#include "run/game_log.h"

#include "core/game.h"
#include "core/quiet_host.h"
#include "run/game_recorder.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <functional>
#include <set>
#include <string>

namespace velmor {
namespace {

struct PlayedGame {
    GameLog Log;
    GameState Final;
};

// A game played to its loss by the rules, recorded as a front-end records it: after each tick a
// few keys of a round that piles the pieces up quickly, the pause key and a key the game ignores
// among them.
PlayedGame Play(std::uint64_t seed) {
    constexpr int Speed = 2;
    constexpr std::array<int, 7> Round{VK_LEFT, VK_UP, VK_P, VK_RIGHT, VK_RIGHT, 32, VK_DOWN};
    PlayedGame played;
    QuietGameHost host;
    SeededRandom random(seed);
    GameRecorder recorder;
    recorder.start(Speed, seed);
    played.Final.TickInterval = TickIntervals[Speed];
    StartGame(played.Final, host, random);
    recorder.key(VK_LEFT); // before the first tick: the game has no piece yet
    for (std::size_t tick = 0; !host.Lost && tick < 100000; ++tick) {
        recorder.tick();
        GravityTick(played.Final, host, random);
        if (!host.Lost && tick % 3 == 0) {
            const int key = Round[(tick / 3) % Round.size()];
            KeyDown(played.Final, host, key);
            recorder.key(key);
        }
    }
    EXPECT_TRUE(host.Lost);
    played.Log = recorder.finish(played.Final.Score);
    return played;
}

const PlayedGame& AGame() {
    static const PlayedGame game = Play(20270103);
    return game;
}

TEST(GameLog, RecordsEachGameKeyAfterTheTicksBeforeIt) {
    const GameLog& log = AGame().Log;
    ASSERT_GT(log.Keys.size(), 10U);
    EXPECT_EQ(log.Keys.front(), (KeyPress{0, LoggedKey::Left}));
    // Five of the round's seven keys move a piece.
    EXPECT_EQ(log.Keys[1], (KeyPress{1, LoggedKey::Left}));
    EXPECT_EQ(log.Keys[2], (KeyPress{4, LoggedKey::Up}));
    EXPECT_EQ(log.Keys[3], (KeyPress{10, LoggedKey::Right}));
    EXPECT_EQ(log.Keys[4], (KeyPress{13, LoggedKey::Right}));
    EXPECT_EQ(log.Keys[5], (KeyPress{19, LoggedKey::Down}));
    EXPECT_GT(log.LossTick, log.Keys.back().Tick);
    EXPECT_EQ(log.Speed, 2);
    EXPECT_EQ(log.Seed, 20270103U);
}

// The layout as docs/game-log.md gives it, byte for byte.
TEST(GameLog, BytesAreTheDocumentedOnes) {
    const GameLog log{
        3, 300, {{0, LoggedKey::Left}, {3, LoggedKey::Down}, {40, LoggedKey::Up}}, 41, 130};
    const std::string bytes{'V',    'L',  'O', 'G', 1, 1, 3, '\xAC', 0x02, // seed 300
                            3,                                             // three keys
                            0x00,                                          // no tick, Left
                            0x0F,                                          // 3 ticks, Down
                            '\x95', 0x01,                                  // 37 ticks, Up
                            1,             // the loss one tick later
                            '\x82', 0x01}; // score 130
    EXPECT_EQ(EncodeGameLog(log), bytes);
    EXPECT_EQ(DecodeGameLog(bytes).Log, log);
}

TEST(GameLog, ReadsBackWhatItWrote) {
    const std::string bytes = EncodeGameLog(AGame().Log);
    const DecodedGameLog decoded = DecodeGameLog(bytes);
    ASSERT_FALSE(decoded.Fault);
    EXPECT_EQ(decoded.Log, AGame().Log);
    // About a byte a key.
    EXPECT_LE(bytes.size(), AGame().Log.Keys.size() * 13 / 10 + 20);
}

TEST(GameLog, ReplaysTheGameThatWasPlayed) {
    const GameLogReplay replay = ReplayGameLog(EncodeGameLog(AGame().Log));
    ASSERT_FALSE(replay.Fault) << GameLogFaultText(*replay.Fault);
    EXPECT_EQ(replay.Ticks, AGame().Log.LossTick);
    EXPECT_EQ(replay.Final.Score, AGame().Final.Score);
    for (std::size_t square = 0; square < decltype(GameState::Shape1)::size(); ++square) {
        ASSERT_EQ(replay.Final.Shape1.fill(square), AGame().Final.Shape1.fill(square)) << square;
    }
    EXPECT_EQ(replay.Final.NextKind, AGame().Final.NextKind);
}

// Neither the time between ticks nor the timer's period reaches the rules: a log's speed does
// not change its game.
TEST(GameLog, ReplaysTheSameGameAtEverySpeed) {
    for (const int speed : {1, 3}) {
        GameLog log = AGame().Log;
        log.Speed = speed;
        const GameLogReplay replay = ReplayGameLog(EncodeGameLog(log));
        EXPECT_FALSE(replay.Fault) << speed;
        EXPECT_EQ(replay.Final.Score, AGame().Final.Score) << speed;
    }
}

// The bytes of the game's log with a change made to the log.
std::string Forged(const std::function<void(GameLog&)>& change) {
    GameLog log = AGame().Log;
    change(log);
    return EncodeGameLog(log);
}

// The bytes of the game's log with a change made to the bytes.
std::string Broken(const std::function<void(std::string&)>& change) {
    std::string bytes = EncodeGameLog(AGame().Log);
    change(bytes);
    return bytes;
}

// A log of the game with numbers of its own in place of the fields after the head.
std::string WithFields(std::initializer_list<std::string_view> fields) {
    std::string bytes = EncodeGameLog(GameLog{2, 0, {}, 0, 0}).substr(0, 7);
    for (const std::string_view field : fields) {
        bytes += field;
    }
    return bytes;
}

struct RefusedLog {
    const char* what;
    std::string bytes;
    GameLogFault fault;
};

class RefusedLogs : public testing::TestWithParam<RefusedLog> {};

TEST_P(RefusedLogs, AreNoWholeGame) {
    const GameLogReplay replay = ReplayGameLog(GetParam().bytes);
    ASSERT_TRUE(replay.Fault);
    EXPECT_EQ(*replay.Fault, GetParam().fault) << GameLogFaultText(*replay.Fault);
}

const std::string OneKey{1, 0};
const std::string NoKeys{0};

INSTANTIATE_TEST_SUITE_P(
    GameLog, RefusedLogs,
    testing::Values(
        RefusedLog{"empty", "", GameLogFault::NotAGameLog},
        RefusedLog{"a score file", " 0 \r\n 0 \r\n 0 \r\n", GameLogFault::NotAGameLog},
        RefusedLog{"another layout", Broken([](std::string& b) { b[4] = 2; }),
                   GameLogFault::UnknownFormat},
        RefusedLog{"other rules", Broken([](std::string& b) { b[5] = 2; }),
                   GameLogFault::UnknownRules},
        RefusedLog{"speed 0", Forged([](GameLog& log) { log.Speed = 0; }),
                   GameLogFault::UnknownSpeed},
        RefusedLog{"speed 4", Forged([](GameLog& log) { log.Speed = 4; }),
                   GameLogFault::UnknownSpeed},
        RefusedLog{"the score cut", Broken([](std::string& b) { b.pop_back(); }),
                   GameLogFault::Truncated},
        RefusedLog{"the head only", Broken([](std::string& b) { b.resize(7); }),
                   GameLogFault::Truncated},
        RefusedLog{"more keys than bytes", WithFields({NoKeys, "\x7F", "\x01", "\x00"}),
                   GameLogFault::Truncated},
        RefusedLog{"a byte after the score", Broken([](std::string& b) { b += '\0'; }),
                   GameLogFault::Malformed},
        RefusedLog{"a number longer than it needs",
                   WithFields({std::string("\x80\x00", 2), NoKeys, "\x01", "\x00"}),
                   GameLogFault::Malformed},
        RefusedLog{"a number past 64 bits",
                   WithFields({"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x02", NoKeys, "\x01", "\x00"}),
                   GameLogFault::Malformed},
        RefusedLog{"a score past 32 bits",
                   WithFields({NoKeys, NoKeys, "\x01", "\x80\x80\x80\x80\x08"}),
                   GameLogFault::Malformed},
        RefusedLog{"a loss beyond the longest game",
                   WithFields({NoKeys, NoKeys, "\x81\x80\x80\x08", NoKeys}), GameLogFault::TooLong},
        RefusedLog{
            "keys beyond the longest game",
            WithFields({NoKeys, "\x02", "\x80\x80\x80\x20", "\x80\x80\x80\x20", "\x01", NoKeys}),
            GameLogFault::TooLong},
        RefusedLog{"a key at the loss", Forged([](GameLog& log) {
                       log.Keys.push_back({log.LossTick, LoggedKey::Up});
                   }),
                   GameLogFault::KeysAfterLoss},
        RefusedLog{"keys after the loss", Forged([](GameLog& log) {
                       log.Keys.push_back({log.LossTick + 5, LoggedKey::Down});
                       log.LossTick += 9;
                   }),
                   GameLogFault::KeysAfterLoss},
        RefusedLog{"a loss claimed later", Forged([](GameLog& log) { ++log.LossTick; }),
                   GameLogFault::LostEarlier},
        RefusedLog{"a loss that did not happen", Forged([](GameLog& log) { --log.LossTick; }),
                   GameLogFault::NoLoss},
        RefusedLog{"no key and no tick", WithFields({NoKeys, NoKeys, NoKeys, NoKeys}),
                   GameLogFault::NoLoss},
        RefusedLog{"a higher score", Forged([](GameLog& log) { log.Score += 10; }),
                   GameLogFault::WrongScore},
        RefusedLog{"the score of one piece less", Forged([](GameLog& log) { log.Score -= 10; }),
                   GameLogFault::WrongScore}),
    [](const testing::TestParamInfo<RefusedLog>& info) {
        std::string name;
        for (const char c : std::string_view(info.param.what)) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// Each field at its edges reads back as it was written: numbers that take a byte more, the
// 64th bit of the seed, the highest score, the longest game.
TEST(GameLog, ReadsBackEveryFieldAtItsEdges) {
    const auto log = [](std::uint64_t seed, std::int32_t score, std::uint32_t lossTick) {
        GameLog made;
        made.Speed = 3;
        made.Seed = seed;
        made.Keys = {{0, LoggedKey::Up}, {31, LoggedKey::Down}, {32, LoggedKey::Left}};
        made.LossTick = lossTick;
        made.Score = score;
        return made;
    };
    for (const GameLog& made :
         {log(0x7F, 0, 33), log(0x80, 127, 33), log(0x3FFF, 128, 160), log(0x4000, 16384, 33),
          log(std::uint64_t{1} << 63U, INT32_MAX, 33), log(UINT64_MAX, 0, LongestGameTicks)}) {
        const DecodedGameLog decoded = DecodeGameLog(EncodeGameLog(made));
        EXPECT_FALSE(decoded.Fault) << made.Seed;
        EXPECT_EQ(decoded.Log, made) << made.Seed;
    }
}

TEST(GameLog, TakesALogOfTheLargestSizeForWhatItHolds) {
    const DecodedGameLog decoded = DecodeGameLog(std::string(LargestGameLog, 'x'));
    ASSERT_TRUE(decoded.Fault);
    EXPECT_EQ(*decoded.Fault, GameLogFault::NotAGameLog);
}

// A key too late for any game, in a log that ends right after its keys: too long, the first
// fault met.
TEST(GameLog, TellsAKeyPastTheLongestGameBeforeTheLogsEnd) {
    GameLog made;
    made.Speed = 3;
    made.LossTick = 1;
    // The head, up to the count of keys; then five keys' worth of bytes, the first key's gap of
    // 2^25 ticks taking four of them.
    std::string bytes = EncodeGameLog(made).substr(0, 8);
    bytes += std::string("\x05\x80\x80\x80\x40\x00", 6);
    const DecodedGameLog decoded = DecodeGameLog(bytes);
    ASSERT_TRUE(decoded.Fault);
    EXPECT_EQ(*decoded.Fault, GameLogFault::TooLong);
}

TEST(GameLog, RefusesMoreBytesThanAnyLogHas) {
    std::string bytes = EncodeGameLog(AGame().Log);
    bytes.resize(LargestGameLog + 1);
    const GameLogReplay replay = ReplayGameLog(bytes);
    ASSERT_TRUE(replay.Fault);
    EXPECT_EQ(*replay.Fault, GameLogFault::TooLarge);
}

TEST(GameLog, RefusesEveryCutOfAWholeLog) {
    const std::string bytes = EncodeGameLog(AGame().Log);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        const DecodedGameLog decoded = DecodeGameLog(std::string_view(bytes).substr(0, size));
        ASSERT_TRUE(decoded.Fault) << size;
        EXPECT_EQ(*decoded.Fault, size < 4 ? GameLogFault::NotAGameLog : GameLogFault::Truncated)
            << size;
    }
}

TEST(GameLog, RefusesAnotherSeedsGame) {
    const GameLogReplay replay =
        ReplayGameLog(Forged([](GameLog& log) { log.Seed = AGame().Log.Seed + 1; }));
    EXPECT_TRUE(replay.Fault);
}

TEST(GameLog, TellsEveryFaultApart) {
    std::set<std::string> texts;
    for (int fault = 0; fault <= static_cast<int>(GameLogFault::WrongScore); ++fault) {
        texts.insert(GameLogFaultText(static_cast<GameLogFault>(fault)));
    }
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(GameLogFault::WrongScore) + 1);
}

} // namespace
} // namespace velmor
