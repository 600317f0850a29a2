#include "core/game.h"
#include "run/game_log.h"
#include "run/unsent_games.h"
#include "tests/web/page_host.h"
#include "texts/fill.h"
#include "texts/texts.h"
#include "web/engine/velmor_web.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmor {
namespace {

namespace file_text = text::score_file;
using text::Filled;

// The engine lives as long as the page, as one instance: each test starts from a menu load and
// a new game, as the page does.

int Length(std::string_view text) {
    return static_cast<int>(text.size());
}

std::string Output() {
    return {velmor_output(), static_cast<std::size_t>(velmor_output_length())};
}

// No stored file is a null pointer with length -1, which differs from an empty file, passed with
// length 0.
int LoadMenu(const std::optional<std::string>& stored) {
    return stored ? velmor_menu_load(stored->data(), Length(*stored))
                  : velmor_menu_load(nullptr, -1);
}

int Record(const std::optional<std::string>& stored) {
    return stored ? velmor_record(stored->data(), Length(*stored)) : velmor_record(nullptr, -1);
}

// The name for a damaged copy, where same and taken (one name a line) are stored.
std::string CopyName(std::string_view same, std::string_view taken) {
    velmor_copy_name(same.data(), Length(same), taken.data(), Length(taken));
    return Output();
}

int Play(std::string_view name) {
    return velmor_play(name.data(), Length(name));
}

std::vector<std::pair<std::int32_t, std::string>> ListedRows(int level) {
    std::vector<std::pair<std::int32_t, std::string>> rows;
    for (int row = 0; row < velmor_menu_rows(level); ++row) {
        // Puts the name into the output buffer, so it must come before the Output() that reads it.
        velmor_menu_name(level, row);
        rows.emplace_back(velmor_menu_score(level, row), Output());
    }
    return rows;
}

// Runs the clock at each due time, late by a few milliseconds, until the game is lost; a key
// from keyAfter(tick) follows each tick. Gives the number of ticks.
template <typename Keys> int PlayToTheEnd(Keys keyAfter) {
    int ticks = 0;
    for (;;) {
        // A negative due time means that the clock stands still, which must not happen before the
        // game is lost.
        const double due = velmor_next_tick();
        EXPECT_GE(due, 0.0);
        // The lateness runs from 0 to 8 ms, so a tick must count even when the clock is read after
        // its due time.
        const int events = velmor_clock(due + ticks % 9);
        EXPECT_EQ(events & ~0x7F, 0) << "unknown event bits";
        ++ticks;
        // The cap ends a game that would never be lost: it then gives 100001 ticks instead of
        // hanging the test run.
        if ((events & VELMOR_GAME_LOST) != 0 || ticks > 100000) {
            return ticks;
        }
        if (const int key = keyAfter(ticks); key != 0) {
            velmor_key(key);
        }
    }
}

int NoKey(int) {
    return 0;
}

void StartAt(int level, std::string_view name, double now = 0.0) {
    velmor_choose_speed(level);
    // A failed ASSERT_EQ returns from this helper alone, before the game starts; the calling test
    // goes on.
    ASSERT_EQ(Play(name), 1);
    velmor_start_game(now);
}

// Folds the fills of the 250 squares into one number in index order, so the same colours in other
// places give another hash. The unsigned product wraps at 64 bits by design. Borders are not part
// of it.
std::uint64_t WellHash() {
    std::uint64_t hash = 1469598103934665603ULL;
    for (int k = 0; k < 250; ++k) {
        hash = (hash ^ velmor_well_fill(k)) * 1099511628211ULL;
    }
    return hash;
}

// The same seed and keys play the same game as the desktop's build: these figures come from the
// rules compiled with g++ and seeded as --seed 42 seeds them.
TEST(WebEngine, ASeededGamePlaysAsOnTheDesktop) {
    const std::string seed = "42";
    ASSERT_EQ(velmor_set_seed(seed.data(), Length(seed)), 1);
    LoadMenu(std::nullopt);
    StartAt(2, "Ana");
    const int ticks = PlayToTheEnd([](int tick) -> int {
        for (const auto& [every, key] :
             {std::pair{5, VK_LEFT}, {7, VK_UP}, {11, VK_RIGHT}, {13, VK_DOWN}}) {
            if (tick % every == 0) {
                return key;
            }
        }
        return 0;
    });
    EXPECT_EQ(ticks, 171);
    EXPECT_EQ(velmor_score(), 170);
    EXPECT_EQ(WellHash(), 4987120283951154286ULL);
    EXPECT_EQ(Record(std::nullopt), VELMOR_SCORES_CHANGED);
    EXPECT_EQ(Output(), " 0 \r\n 1 \r\n 0 \r\nAna\r\n 170 \r\n");
}

TEST(WebEngine, TheSeedIsTakenAsTheCommandLineTakesIt) {
    // The largest accepted seed is the top of an unsigned 64-bit number; one more is refused
    // below, not wrapped to 0.
    for (const std::string good : {"0", "18446744073709551615"}) {
        EXPECT_EQ(velmor_set_seed(good.data(), Length(good)), 1) << good;
    }
    for (const std::string bad : {"", "-1", "18446744073709551616", "12a", " 1", "+1"}) {
        EXPECT_EQ(velmor_set_seed(bad.data(), Length(bad)), 0) << bad;
    }
}

TEST(WebEngine, TheMenuListsEachLevelByFallingScore) {
    LoadMenu(" 3 \r\n 2 \r\n 0 \r\nAna\r\n 80 \r\nRui\r\n 120 \r\nBia\r\n 80 \r\n"
             "Ana\r\n 50 \r\nRui\r\n 0 \r\n");
    using Rows = std::vector<std::pair<std::int32_t, std::string>>;
    // Ana and Bia tie at 80 and keep the order that they have in the file.
    EXPECT_EQ(ListedRows(1), (Rows{{120, "Rui"}, {80, "Ana"}, {80, "Bia"}}));
    // An entry with score 0 still takes a row, but its name is shown blank.
    EXPECT_EQ(ListedRows(2), (Rows{{50, "Ana"}, {0, ""}}));
    EXPECT_EQ(ListedRows(3), Rows{});
    EXPECT_EQ(velmor_menu_rows(0), 0);
    EXPECT_EQ(velmor_menu_score(1, 3), 0);
}

TEST(WebEngine, TheSpeedAndTheNameOutliveTheMenu) {
    velmor_choose_speed(3);
    EXPECT_EQ(Play("   "), 0);
    // Blanks around the name are dropped and the one inside stays; a name of blanks alone is
    // refused above.
    EXPECT_EQ(Play("  Rui Lopes "), 1);
    LoadMenu(std::nullopt);
    EXPECT_EQ(velmor_speed_level(), 3);
    velmor_player_name();
    EXPECT_EQ(Output(), "Rui Lopes");
    velmor_start_game(0.0);
    EXPECT_EQ(velmor_timer_period(), 40);
    EXPECT_EQ(velmor_next_tick(), 40.0);
    // Level 0 does not exist, so the choice is ignored and the earlier one stands.
    velmor_choose_speed(0);
    EXPECT_EQ(velmor_speed_level(), 3);
}

TEST(WebEngine, AGameStartsWithEverySquareToPaintAndTheCaptionAtZero) {
    LoadMenu(std::nullopt);
    velmor_choose_speed(1);
    ASSERT_EQ(Play("Bia"), 1);
    const int events = velmor_start_game(10.0);
    EXPECT_EQ(events, VELMOR_WELL_CHANGED | VELMOR_PREVIEW_CHANGED | VELMOR_SCORE_CHANGED);
    EXPECT_EQ(velmor_score(), 0);
    EXPECT_EQ(velmor_timer_period(), 275);
    // Taking the changes gives their number and empties the pending set; the list taken stays
    // readable by place, and a place past its end gives -1.
    EXPECT_EQ(velmor_take_well_changes(), 250);
    EXPECT_EQ(velmor_well_change(249), 249);
    EXPECT_EQ(velmor_well_change(250), -1);
    EXPECT_EQ(velmor_take_well_changes(), 0);
    EXPECT_EQ(velmor_take_preview_changes(), 12);
    EXPECT_EQ(velmor_well_fill(0), 0xFFFFFFU);
    EXPECT_EQ(velmor_well_border(0), 0xFFFFFFU);

    // The first tick brings in the first piece at the top: a few squares of the top three rows.
    EXPECT_EQ(velmor_clock(284.9), 0);
    const int first = velmor_clock(285.0);
    EXPECT_EQ(first & (VELMOR_SCORE_CHANGED | VELMOR_WELL_CHANGED | VELMOR_PREVIEW_CHANGED),
              VELMOR_SCORE_CHANGED | VELMOR_WELL_CHANGED | VELMOR_PREVIEW_CHANGED);
    const int changed = velmor_take_well_changes();
    EXPECT_GT(changed, 0);
    EXPECT_LE(changed, 4);
    for (int place = 0; place < changed; ++place) {
        // Squares are numbered from the bottom left in rows of ten, so 220 to 249 are the top
        // three of the 25 rows.
        EXPECT_GE(velmor_well_change(place), 220);
        EXPECT_NE(velmor_well_fill(velmor_well_change(place)), 0xFFFFFFU);
    }
    EXPECT_EQ(velmor_score(), 0);
}

TEST(WebEngine, PauseStopsTheClockAndTheKeysUntilTheBoxCloses) {
    LoadMenu(std::nullopt);
    StartAt(2, "Ana");
    velmor_clock(125.0);
    EXPECT_EQ(velmor_key(VK_P), VELMOR_PAUSE);
    velmor_clock_hold(200.0);
    EXPECT_LT(velmor_next_tick(), 0.0);
    EXPECT_EQ(velmor_clock(10000.0), 0);
    EXPECT_EQ(velmor_key(VK_LEFT), 0);
    velmor_clock_resume(20000.0);
    EXPECT_EQ(velmor_next_tick(), 20050.0) << "the 50 ms left of the period";
    EXPECT_NE(velmor_key(VK_LEFT), 0);
}

TEST(WebEngine, ALostGameStopsForGoodAndRecordsOnlyABetterScore) {
    LoadMenu(std::nullopt);
    StartAt(2, "Ana");
    PlayToTheEnd(NoKey);
    const std::int32_t score = velmor_score();
    EXPECT_LT(velmor_next_tick(), 0.0);
    velmor_clock_resume(0.0);
    EXPECT_LT(velmor_next_tick(), 0.0);
    EXPECT_EQ(velmor_key(VK_LEFT), 0);
    const std::vector<std::string>& calls = pagehost::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "pause 500"), calls.end());

    const std::string better = " 0 \r\n 1 \r\n 0 \r\nAna\r\n" + std::string(" 99999 \r\n");
    EXPECT_EQ(Record(better), 0);
    const std::string worse = " 0 \r\n 2 \r\n 0 \r\nRui\r\n 5 \r\nAna\r\n-5 \r\n";
    EXPECT_EQ(Record(worse), VELMOR_SCORES_CHANGED);
    EXPECT_EQ(Output(),
              " 0 \r\n 2 \r\n 0 \r\nRui\r\n 5 \r\nAna\r\n " + std::to_string(score) + " \r\n");
}

// The only test that meets damage: the player is told once per page's life and file.
TEST(WebEngine, DamagedBytesAreToldOnceAndTheirWholeEntriesKept) {
    const std::string damaged = " 0 \r\n 2 \r\n 0 \r\nRui\r\n 500 \r\nBia";
    EXPECT_EQ(LoadMenu(damaged), VELMOR_SCORES_DAMAGED | VELMOR_SCORES_TELL);
    using Rows = std::vector<std::pair<std::int32_t, std::string>>;
    EXPECT_EQ(ListedRows(2), (Rows{{500, "Rui"}}));
    EXPECT_EQ(LoadMenu(damaged), VELMOR_SCORES_DAMAGED);

    // Another file loaded in its place is told of again.
    velmor_score_file_replaced();
    EXPECT_EQ(LoadMenu(damaged), VELMOR_SCORES_DAMAGED | VELMOR_SCORES_TELL);
    EXPECT_EQ(LoadMenu(damaged), VELMOR_SCORES_DAMAGED);

    StartAt(2, "Ana");
    PlayToTheEnd(NoKey);
    EXPECT_EQ(Record(damaged), VELMOR_SCORES_DAMAGED | VELMOR_SCORES_CHANGED);
    const std::string kept = " 0 \r\n 2 \r\n 0 \r\nRui\r\n 500 \r\nAna\r\n";
    EXPECT_EQ(Output().substr(0, kept.size()), kept);

    const std::string copy = CopyName("", "");
    EXPECT_EQ(copy, "Velmor.dat.bak");
    EXPECT_EQ(CopyName("", "Velmor.dat\nVelmor.dat.bak\nVelmor.dat.1.bak"), "Velmor.dat.2.bak");
    const std::string stored = "Velmor.dat.2.bak\nVelmor.dat\nnotes\nVelmor.dat.bak";
    velmor_copies_in_order(stored.data(), Length(stored));
    EXPECT_EQ(Output(), "Velmor.dat.bak\nVelmor.dat.2.bak\n");
    velmor_damage_message(copy.data(), Length(copy));
    EXPECT_EQ(Output(), Filled(file_text::Damaged, {"Velmor.dat"}) +
                            Filled(file_text::CopyKept, {"Velmor.dat.bak"}));
}

// Ends a game at the medium speed, recorded on the stored bytes: gives what the host was asked
// from the game's loss to the record.
std::vector<std::string> LoseAGame(const std::optional<std::string>& stored, int wantedFlags) {
    StartAt(2, "Ana");
    pagehost::Calls().clear();
    PlayToTheEnd(NoKey);
    EXPECT_EQ(Record(stored), wantedFlags);
    return std::exchange(pagehost::Calls(), {});
}

// The log's transaction, which the run asks for once the record's is over, answered as the page
// answers: kept, or failed as the storage fails.
void KeepTheLog(int failure = 0) {
    ASSERT_FALSE(pagehost::Calls().empty());
    EXPECT_EQ(pagehost::Calls().back(), "keep log");
    pagehost::Calls().pop_back();
    if (failure == 0) {
        velmor_game_log_kept();
    } else {
        velmor_game_log_failed(failure);
    }
}

// The run ends the game through the page's host, in the desktop's order; the record's
// transaction begins with the pause, and the menu waits for both and for the log's.
TEST(WebEngine, TheRunEndsAGameThroughThePagesHost) {
    LoadMenu(std::nullopt);
    const std::vector<std::string> begun{"sound gameover.wav", "beep", "pause 500", "record"};
    EXPECT_EQ(LoseAGame(std::nullopt, VELMOR_SCORES_CHANGED), begun);
    velmor_recorded("", 0);
    EXPECT_EQ(pagehost::Calls(), std::vector<std::string>{"keep log"});
    KeepTheLog();
    EXPECT_TRUE(pagehost::Calls().empty());
    velmor_pause_over();
    EXPECT_EQ(pagehost::Calls(), (std::vector<std::string>{"menu", "close"}));
    // Late or repeated answers find nothing waiting.
    velmor_pause_over();
    velmor_game_log_kept();
    velmor_message_closed();
    EXPECT_EQ(Record(std::nullopt), 0);
    EXPECT_EQ(pagehost::Calls().size(), 2U);
}

// What the page keeps for its table server, as the engine gives it to keep.
TablesKeeping KeptForTables() {
    return DecodeTablesKeeping(Output()).value_or(TablesKeeping{"not", true, {}});
}

int Session(std::string_view session, std::string_view seed) {
    const std::string_view origin = "http://127.0.0.1:8080";
    return velmor_tables_session(origin.data(), Length(origin), session.data(), Length(session),
                                 seed.data(), Length(seed));
}

// A game on a server's session waits, with its log, until the server answers for it; a game of
// the menu's own, or one left, is no server's.
TEST(WebEngine, ASessionsGameWaitsForTheServersAnswer) {
    const std::string_view player = "player-0001";
    ASSERT_EQ(velmor_tables_open(nullptr, -1, player.data(), Length(player)), 1);
    EXPECT_EQ(KeptForTables(), (TablesKeeping{"player-0001", false, {}}));
    const std::string kept = Output();
    const std::string_view other = "player-0002";
    EXPECT_EQ(velmor_tables_open(kept.data(), Length(kept), other.data(), Length(other)), 0);
    velmor_tables_player();
    EXPECT_EQ(Output(), "player-0001");

    LoadMenu(std::nullopt);
    EXPECT_EQ(Session("0123", "not a seed"), 0);
    ASSERT_EQ(Session("0123", "42"), 1);
    StartAt(2, "Ana");
    PlayToTheEnd(NoKey);
    Record(std::nullopt);
    velmor_recorded("", 0);
    ASSERT_EQ(velmor_tables_game_ended(), 1);
    const TablesKeeping waiting = KeptForTables();
    velmor_lost_game_bytes();
    const std::string log = Output();
    ASSERT_EQ(waiting.Unsent.size(), 1U);
    EXPECT_EQ(waiting.Unsent[0].Log, log);
    EXPECT_EQ(DecodeGameLog(log).Log.Seed, 42U);
    EXPECT_EQ(waiting.Unsent[0].Speed, 2);
    EXPECT_EQ(waiting.Unsent[0].Score, velmor_score());
    KeepTheLog();
    velmor_pause_over();
    EXPECT_EQ(velmor_tables_game_ended(), 0);

    const std::string_view session = "0123";
    EXPECT_EQ(velmor_tables_settle(session.data(), Length(session), 0), 2);
    EXPECT_EQ(velmor_tables_waiting(), 1);
    velmor_tables_waiting_text();
    EXPECT_EQ(Output(),
              Filled(text::tables::Waiting,
                     {Filled(text::tables::WaitingGame,
                             {text::menu::SpeedNames[1], std::to_string(velmor_score())})}));
    EXPECT_EQ(velmor_tables_settle(session.data(), Length(session), 201), 0);
    EXPECT_EQ(KeptForTables(), (TablesKeeping{"player-0001", false, {}}));
    EXPECT_EQ(velmor_tables_waiting(), 0);

    // A game left before its end is forgotten with its session.
    LoadMenu(std::nullopt);
    ASSERT_EQ(Session("4567", "7"), 1);
    StartAt(2, "Ana");
    velmor_leave_game();
    EXPECT_EQ(velmor_tables_game_ended(), 0);
    pagehost::Calls().clear();
}

TEST(WebEngine, AFailedRecordIsToldBeforeTheMenuComesBack) {
    LoadMenu(std::nullopt);
    LoseAGame(std::nullopt, VELMOR_SCORES_CHANGED);
    velmor_pause_over();
    velmor_record_failed(VELMOR_STORAGE_FULL);
    // The same storage fails the log: its failure is told once, as the record's.
    KeepTheLog(VELMOR_STORAGE_FULL);
    EXPECT_EQ(pagehost::Calls(),
              std::vector<std::string>{
                  "message " + Filled(file_text::CannotWrite, {"Velmor.dat", file_text::NoSpace})});
    velmor_message_closed();
    EXPECT_EQ(pagehost::Calls().back(), "close");
}

// Damage the menu has not seen is told at the game's end, once in the page's life.
TEST(WebEngine, DamageFoundAtTheEndIsToldOnceWithItsCopy) {
    LoadMenu(std::nullopt);
    velmor_score_file_replaced();
    const std::string damaged = " 0 \r\n 1 \r\n 0 \r\nRui\r\n 5 \r\nBi";
    for (const bool first : {true, false}) {
        LoseAGame(damaged, VELMOR_SCORES_DAMAGED | VELMOR_SCORES_CHANGED);
        const std::string copy = "Velmor.dat.bak";
        velmor_recorded(copy.data(), Length(copy));
        KeepTheLog();
        velmor_pause_over();
        if (first) {
            EXPECT_EQ(pagehost::Calls(),
                      std::vector<std::string>{"message " +
                                               Filled(file_text::Damaged, {"Velmor.dat"}) +
                                               Filled(file_text::CopyKept, {"Velmor.dat.bak"})});
            velmor_message_closed();
        }
        EXPECT_EQ(std::exchange(pagehost::Calls(), {}).back(), "close") << first;
    }
}

// A record whose transaction failed kept no copy of the damage it met, and told only the
// failure: the menu's next load still tells the damage, with the copy it keeps.
TEST(WebEngine, DamageMetByAFailedRecordIsToldAtTheNextLoad) {
    LoadMenu(std::nullopt);
    velmor_score_file_replaced();
    const std::string damaged = " 0 \r\n 1 \r\n 0 \r\nRui\r\n 5 \r\nBi";
    LoseAGame(damaged, VELMOR_SCORES_DAMAGED | VELMOR_SCORES_CHANGED);
    velmor_record_failed(VELMOR_STORAGE_REFUSED);
    KeepTheLog(VELMOR_STORAGE_REFUSED);
    velmor_pause_over();
    ASSERT_EQ(pagehost::Calls().size(), 1U);
    const std::string failed = Filled(file_text::CannotWrite, {"Velmor.dat"});
    EXPECT_EQ(pagehost::Calls()[0].rfind("message " + failed.substr(0, failed.find("%2")), 0), 0U);
    velmor_message_closed();
    pagehost::Calls().clear();
    EXPECT_EQ(LoadMenu(damaged), VELMOR_SCORES_DAMAGED | VELMOR_SCORES_TELL);
}

// The name box asks the run's own rule: a few of its cases, as they cross.
TEST(WebEngine, TheNameBoxAsksTheRunsRule) {
    const struct {
        std::string before;
        std::string after;
        int taken;
    } cases[] = {
        {"", "José €", 1},
        {"Ana", "Ana日", 0},
        {"a\tb", "", 1},
        {"ABCDEFGHIJKL", "ABCDEFGHIJKLM", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(velmor_name_box_takes(c.before.data(), Length(c.before), c.after.data(),
                                        Length(c.after)),
                  c.taken)
            << c.before << " -> " << c.after;
    }
    EXPECT_EQ(velmor_name_length_limit(), 12);
}

std::string ChooseLanguage(std::string_view preferred, std::string_view translated) {
    velmor_choose_language(preferred.data(), Length(preferred), translated.data(),
                           Length(translated));
    return Output();
}

void Translate(std::string_view source, std::string_view translation) {
    velmor_translate(source.data(), Length(source), translation.data(), Length(translation));
}

// The page asks the desktop's rule with the browser's list, and the engine's messages follow.
TEST(WebEngine, SpeaksTheBrowsersFirstLanguageItHasAndTellsItsMessagesInIt) {
    EXPECT_EQ(ChooseLanguage("fr-FR\nfr", "en"), "en");
    EXPECT_EQ(ChooseLanguage("fr-FR\npt-BR\nen", "en"), "pt");
    EXPECT_EQ(ChooseLanguage("en-GB", "en"), "en");
    EXPECT_EQ(ChooseLanguage("", "en"), "en");

    const std::string damaged = file_text::Damaged;
    const std::string copied = file_text::CopyKept;
    Translate(damaged, "The high score file %1 is damaged.");
    Translate(copied, " A copy was kept at %1.");
    const std::string copy = "Velmor.dat.bak";
    velmor_damage_message(copy.data(), Length(copy));
    EXPECT_EQ(Output(), "The high score file Velmor.dat is damaged. A copy was kept at "
                        "Velmor.dat.bak.");
    // Back in Portuguese, for whatever runs next in this page's life.
    Translate(damaged, damaged);
    Translate(copied, copied);
}

// A failed storage is told in the desktop's words: the path, then why.
TEST(WebEngine, TellsAFailedStorageAsTheDesktopTellsAFailedDisk) {
    const struct {
        int (*message)(int);
        int failure;
        std::string text;
    } cases[] = {
        {velmor_cannot_write_message, VELMOR_STORAGE_FULL,
         Filled(file_text::CannotWrite, {"Velmor.dat", file_text::NoSpace})},
        {velmor_cannot_write_message, VELMOR_STORAGE_REFUSED,
         Filled(file_text::CannotWrite, {"Velmor.dat", file_text::StorageRefused})},
        {velmor_cannot_write_message, VELMOR_STORAGE_NOT_BYTES,
         Filled(file_text::CannotWrite,
                {"Velmor.dat", Filled(file_text::UnreadableOldFile, {file_text::NotBytes})})},
        {velmor_cannot_read_message, VELMOR_STORAGE_REFUSED,
         Filled(file_text::CannotRead, {"Velmor.dat", file_text::StorageRefused})},
        {velmor_cannot_read_message, VELMOR_STORAGE_NOT_BYTES,
         Filled(file_text::CannotRead, {"Velmor.dat", file_text::NotBytes})},
        {velmor_cannot_read_message, VELMOR_STORAGE_NEWER,
         Filled(file_text::CannotRead, {"Velmor.dat", file_text::NewerStorage})},
        {velmor_cannot_write_message, VELMOR_STORAGE_NEWER,
         Filled(file_text::CannotWrite, {"Velmor.dat", file_text::NewerStorage})},
    };
    for (const auto& c : cases) {
        c.message(c.failure);
        EXPECT_EQ(Output(), c.text);
    }
}

// "Baixar" before any record gives three empty tables; a stored value past the largest file the
// format makes reads as damage, its whole entries kept.
TEST(WebEngine, KnowsTheEmptyFileAndTheLargestOne) {
    velmor_empty_score_file();
    const std::string empty = Output();
    EXPECT_EQ(LoadMenu(empty), 0);
    EXPECT_TRUE(ListedRows(1).empty() && ListedRows(2).empty() && ListedRows(3).empty());

    const auto largest = static_cast<std::size_t>(velmor_largest_score_file());
    const std::string entry = " 0 \r\n 1 \r\n 0 \r\nRui\r\n 7 \r\n";
    std::string padded = entry + std::string(largest - entry.size(), ' ');
    EXPECT_EQ(LoadMenu(padded) & VELMOR_SCORES_DAMAGED, 0);
    padded += ' ';
    EXPECT_NE(LoadMenu(padded) & VELMOR_SCORES_DAMAGED, 0);
    using Rows = std::vector<std::pair<std::int32_t, std::string>>;
    EXPECT_EQ(ListedRows(2), (Rows{{7, "Rui"}}));
}

TEST(WebEngine, KeepsTheScoreFileUnderTheDesktopsName) {
    velmor_file_name();
    EXPECT_EQ(Output(), "Velmor.dat");
}

} // namespace
} // namespace velmor
