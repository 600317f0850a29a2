#include "web/engine/velmor_web.h"

#include "core/game.h"
#include "core/game_host.h"
#include "core/game_state.h"
#include "core/random_source.h"
#include "run/game_end.h"
#include "run/language.h"
#include "run/menu.h"
#include "run/name_rule.h"
#include "run/run_state.h"
#include "run/unsent_games.h"
#include "scores/damaged_copy.h"
#include "scores/score_file.h"
#include "scores/score_messages.h"
#include "scores/score_record.h"
#include "scores/score_state.h"
#include "scores/score_text.h"
#include "texts/texts.h"
#include "web/engine/gravity_clock.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
// Keeps the linker from dropping functions that only the page calls; other builds compile them
// plainly.
#define VELMOR_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define VELMOR_EXPORT
#endif

namespace velmor {

namespace {

constexpr const char* ScoreFileName = "Velmor.dat";

// The state the desktop's windows share for the whole run, and the game's window on the world:
// what the rules ask of it becomes events for the page, and what the run asks of it goes to the
// page's host.
class Engine final : public GameHost, public RunHost {
public:
    RunState Run;
    MenuLoad Menu;
    GravityClock Clock;
    // The moment the engine is at: the due time of the running tick, or the time of the call.
    double Moment = 0.0;
    std::int32_t Caption = 0;
    bool Lost = false;
    int Events = 0;
    // The squares changed since the page last took them, and the list it took.
    std::bitset<decltype(GameState::Shape1)::size()> WellPending;
    std::bitset<decltype(GameState::Shape3)::size()> PreviewPending;
    std::vector<int> WellTaken;
    std::vector<int> PreviewTaken;
    std::string Output;
    // What the run waits for the page's host to finish, and the record's step on the bytes.
    Then PauseOver;
    Then MessageClosed;
    RecordStep Record;
    Recorded RecordDone;
    RecordedBytes LastRecord;
    Kept LogDone;
    // The log of the game last lost, as the page keeps it.
    KeptGame LostGame;
    // A whole game's log that the next game shows again, and while it does, its keys.
    std::optional<GameLog> ToReplay;
    bool Replaying = false;
    ReplayedKeys Replayed;

    // The keys of the log shown again that followed the ticks run so far.
    void pressReplayedKeys() {
        for (const int key : Replayed.after(Run.Recorder.ticks())) {
            if (!Lost) {
                KeyDown(Run.Game, *this, key);
                Run.Recorder.key(key);
            }
        }
    }

    // The events of a call into the game, the squares it changed among them.
    int takeEvents() {
        for (const int k : Run.Game.Shape1.takeChanged()) {
            WellPending.set(static_cast<std::size_t>(k));
            Events |= VELMOR_WELL_CHANGED;
        }
        for (const int j : Run.Game.Shape3.takeChanged()) {
            PreviewPending.set(static_cast<std::size_t>(j));
            Events |= VELMOR_PREVIEW_CHANGED;
        }
        return std::exchange(Events, 0);
    }

    void setTimerPeriod(int milliseconds) override { Clock.restart(Moment, milliseconds); }
    void playSound(std::string_view fileName) override {
        velmor_host_sound(fileName.data(), static_cast<int>(fileName.size()));
    }
    void focusGameWindow() override { Events |= VELMOR_FOCUS_GAME; }
    void setScoreCaption(std::int32_t score) override {
        Caption = score;
        Events |= VELMOR_SCORE_CHANGED;
    }
    // The page holds the clock as it opens the box, at its own moment: a key carries none.
    void showPause() override { Events |= VELMOR_PAUSE; }
    void endGame() override {
        Clock.stop();
        Lost = true;
        Events |= VELMOR_GAME_LOST;
        if (Replaying) {
            EndReplay(*this, [this] {
                showMenuWindow();
                closeGameWindow();
            });
        } else {
            EndGame(Run, ScoreFileName, *this);
        }
    }

    void beep() override { velmor_host_beep(); }
    void pause(int milliseconds, Then over) override {
        PauseOver = std::move(over);
        velmor_host_pause(milliseconds);
    }
    void recordInFile(RecordStep record, Recorded done) override {
        Record = std::move(record);
        RecordDone = std::move(done);
        velmor_host_record();
    }
    void showMessage(const std::string& text, Then closed) override {
        MessageClosed = std::move(closed);
        velmor_host_message(text.data(), static_cast<int>(text.size()));
    }
    void showMenuWindow() override { velmor_host_show_menu(); }
    void closeGameWindow() override { velmor_host_close_game(); }
    void keepGameLog(const KeptGame& game, Kept done) override {
        LostGame = game;
        LogDone = std::move(done);
        velmor_host_keep_game_log();
    }

    // The log's transaction is over: the run hears what the player is to hear of it.
    void logKept(const std::string& problem) {
        if (Kept done = std::exchange(LogDone, nullptr)) {
            done(problem);
        }
    }

    // The record's transaction is over: the run hears what came of it.
    void recorded(const GameRecord& record) {
        Record = nullptr;
        if (Recorded done = std::exchange(RecordDone, nullptr)) {
            done(record);
        }
    }
};

Engine& TheEngine() {
    static Engine engine;
    return engine;
}

// What the page keeps for its table server, and the session of the game being played on one.
struct PageTables {
    TablesKeeping Keeping;
    std::optional<UnsentGame> Session;
};

PageTables& TheTables() {
    static PageTables tables;
    return tables;
}

const UnsentGame* WaitingGame(int index) {
    const std::vector<UnsentGame>& waiting = TheTables().Keeping.Unsent;
    return index >= 0 && static_cast<std::size_t>(index) < waiting.size()
               ? &waiting[static_cast<std::size_t>(index)]
               : nullptr;
}

// The page's language: each Portuguese text the engine may tell, in that language.
std::map<std::string, std::string, std::less<>>& Translations() {
    static std::map<std::string, std::string, std::less<>> translations;
    return translations;
}

std::string Translated(const char* /*context*/, const char* text) {
    const auto found = Translations().find(std::string_view(text));
    return found != Translations().end() ? found->second : std::string(text);
}

// Gives the length in bytes, not characters: "Médio" is 6 in UTF-8. Replacing the text may move
// it, so the page asks velmor_output() for the address after each filling call.
int PutOutput(std::string text) {
    Engine& e = TheEngine();
    e.Output = std::move(text);
    return static_cast<int>(e.Output.size());
}

int PutKeeping() {
    return PutOutput(EncodeTablesKeeping(TheTables().Keeping));
}

// A view, not a copy: the page's bytes must stay in place until the call returns. With a length of
// 0 or less the pointer is not used.
std::string_view TextOf(const char* text, int length) {
    return length > 0 ? std::string_view(text, static_cast<std::size_t>(length))
                      : std::string_view();
}

// The score file as the page stores it: its bytes, or nothing before the first record.
using StoredScoreFile = std::optional<std::string_view>;

// Stored bytes as the page hands them: none stored when the length is negative.
StoredScoreFile StoredBytes(const char* bytes, int length) {
    if (length < 0) {
        return std::nullopt;
    }
    return TextOf(bytes, length);
}

// The page hands over no more than one byte past the largest score file, so that no stored value
// can take the engine's memory: bytes past that size are damage.
bool Oversized(StoredScoreFile stored) {
    return stored && stored->size() > LargestScoreFile;
}

// Fills the tables (the caller has cleared them) from the stored bytes, as the desktop reads its
// file; true when the bytes are damaged (the whole entries before the damage are kept).
bool ReadScoreBytes(ScoreState& state, StoredScoreFile stored) {
    if (!stored) {
        return false;
    }
    const ScoreText text = ReadScoreText(*stored);
    state.ScoreTable = text.Tables.ScoreTable;
    state.EntryCount = text.Tables.EntryCount;
    return text.Damaged || Oversized(stored);
}

// Takes the continuation a call of the host left, and runs it.
void Resume(RunHost::Then& then) {
    if (RunHost::Then resumed = std::exchange(then, nullptr)) {
        resumed();
    }
}

// Why the browser's storage failed, as the desktop says why its disk did.
std::string StorageReason(int failure) {
    switch (failure) {
    case VELMOR_STORAGE_FULL:
        return ReasonText(std::make_error_code(std::errc::no_space_on_device));
    case VELMOR_STORAGE_NOT_BYTES:
        return NotBytesReason();
    case VELMOR_STORAGE_NEWER:
        return NewerStorageReason();
    default:
        return StorageRefusedReason();
    }
}

// Why the storage kept nothing of a change. Bytes of another kind stored in the score file's
// place are an old file that cannot be read, which the desktop never replaces either.
std::string WriteFailureReason(int failure) {
    return failure == VELMOR_STORAGE_NOT_BYTES ? UnreadableOldFileReason(NotBytesReason())
                                               : StorageReason(failure);
}

bool ValidLevel(int level) {
    return level >= 1 && level <= SpeedLevels;
}

// The rows of a valid level's lists, as the last load made them.
const std::vector<ScoreEntry>& ListOf(int level) {
    return TheEngine().Menu.Lists[static_cast<std::size_t>(level - 1)];
}

// The flags of a read that found damage, told the first time only.
int DamageFlags(bool damaged, bool tell) {
    return (damaged ? VELMOR_SCORES_DAMAGED : 0) | (tell ? VELMOR_SCORES_TELL : 0);
}

// Replaces the list of the previous take, even with an empty one, so the page reads all its places
// before taking again.
template <std::size_t Size> int TakePending(std::bitset<Size>& pending, std::vector<int>& taken) {
    taken.clear();
    for (std::size_t i = 0; i < Size; ++i) {
        if (pending.test(i)) {
            taken.push_back(static_cast<int>(i));
        }
    }
    pending.reset();
    return static_cast<int>(taken.size());
}

int TakenAt(const std::vector<int>& taken, int place) {
    return place >= 0 && place < static_cast<int>(taken.size())
               ? taken[static_cast<std::size_t>(place)]
               : -1;
}

// A square's colour read from a surface; 0 for a square the surface does not have.
template <std::size_t Size>
Color SquareColor(const Surface<Size>& surface, int square,
                  Color (Surface<Size>::*read)(std::size_t) const) {
    if (square < 0 || static_cast<std::size_t>(square) >= Size) {
        return 0;
    }
    // The member pointer lets fill and border share one range check.
    return (surface.*read)(static_cast<std::size_t>(square));
}

} // namespace

} // namespace velmor

using namespace velmor;

extern "C" {

VELMOR_EXPORT const char* velmor_output() {
    return TheEngine().Output.data();
}

VELMOR_EXPORT int velmor_output_length() {
    return static_cast<int>(TheEngine().Output.size());
}

VELMOR_EXPORT int velmor_choose_language(const char* preferred, int preferredLength,
                                         const char* translated, int translatedLength) {
    return PutOutput(ChooseLanguage(ListItems(TextOf(preferred, preferredLength), '\n'),
                                    ListItems(TextOf(translated, translatedLength), '\n')));
}

VELMOR_EXPORT void velmor_translate(const char* source, int sourceLength, const char* translation,
                                    int translationLength) {
    Translations().insert_or_assign(std::string(TextOf(source, sourceLength)),
                                    std::string(TextOf(translation, translationLength)));
    SpeakMessagesIn(&Translated);
}

VELMOR_EXPORT int velmor_set_seed(const char* text, int length) {
    const std::optional<std::uint64_t> seed = SeedFromText(TextOf(text, length));
    if (!seed) {
        return 0;
    }
    TheEngine().Run.Seed = seed;
    return 1;
}

VELMOR_EXPORT int velmor_menu_load(const char* bytes, int length) {
    Engine& e = TheEngine();
    bool damaged = false;
    e.Menu = LoadMenu(e.Run, [&](ScoreState& scores) {
        damaged = ReadScoreBytes(scores, StoredBytes(bytes, length));
        return damaged;
    });
    return DamageFlags(damaged, e.Menu.TellProblem);
}

VELMOR_EXPORT int velmor_menu_rows(int level) {
    return ValidLevel(level) ? static_cast<int>(ListOf(level).size()) : 0;
}

namespace {
const velmor::ScoreEntry* ListedAt(int level, int row) {
    if (row < 0 || row >= velmor_menu_rows(level)) {
        return nullptr;
    }
    return &ListOf(level)[static_cast<std::size_t>(row)];
}
} // namespace

// A row outside the list gives 0 too, so the page finds the end by velmor_menu_rows(), not by the
// score.
VELMOR_EXPORT std::int32_t velmor_menu_score(int level, int row) {
    const ScoreEntry* listed = ListedAt(level, row);
    return listed ? listed->Score : 0;
}

VELMOR_EXPORT int velmor_menu_name(int level, int row) {
    const ScoreEntry* listed = ListedAt(level, row);
    return PutOutput(listed ? listed->Name : std::string());
}

VELMOR_EXPORT int velmor_speed_level() {
    return TheEngine().Run.Scores.SpeedLevel;
}

VELMOR_EXPORT void velmor_choose_speed(int level) {
    if (ValidLevel(level)) {
        TheEngine().Run.Scores.SpeedLevel = level;
    }
}

VELMOR_EXPORT int velmor_player_name() {
    return PutOutput(TheEngine().Run.Scores.PlayerName);
}

VELMOR_EXPORT int velmor_name_length_limit() {
    return PlayerNameLength;
}

VELMOR_EXPORT int velmor_name_box_takes(const char* before, int beforeLength, const char* after,
                                        int afterLength) {
    return NameBoxTakes(TextOf(before, beforeLength), TextOf(after, afterLength)) ? 1 : 0;
}

VELMOR_EXPORT int velmor_play(const char* name, int length) {
    return AcceptPlayer(TheEngine().Run, TextOf(name, length)) ? 1 : 0;
}

VELMOR_EXPORT int velmor_start_game(double now) {
    Engine& e = TheEngine();
    e.Lost = false;
    e.Caption = 0;
    e.Moment = now;
    e.Replaying = e.ToReplay.has_value();
    if (e.Replaying) {
        const GameLog log = *std::exchange(e.ToReplay, std::nullopt);
        BeginReplay(e.Run, log);
        e.Replayed = ReplayedKeys(log.Keys);
    } else {
        BeginGameLog(e.Run);
        e.Replayed = ReplayedKeys();
    }
    StartGame(e.Run.Game, e, e.Run.Random);
    e.pressReplayedKeys();
    return e.takeEvents() | VELMOR_SCORE_CHANGED;
}

VELMOR_EXPORT int velmor_clock(double now) {
    Engine& e = TheEngine();
    const std::optional<double> moment = e.Clock.takeTick(now);
    if (!moment) {
        return 0;
    }
    e.Moment = *moment;
    e.Run.Recorder.tick();
    GravityTick(e.Run.Game, e, e.Run.Random);
    e.pressReplayedKeys();
    return e.takeEvents();
}

VELMOR_EXPORT double velmor_next_tick() {
    return TheEngine().Clock.due();
}

VELMOR_EXPORT int velmor_timer_period() {
    return TheEngine().Clock.period();
}

VELMOR_EXPORT void velmor_clock_hold(double now) {
    TheEngine().Clock.hold(now);
}

VELMOR_EXPORT void velmor_clock_resume(double now) {
    Engine& e = TheEngine();
    if (!e.Lost) {
        e.Clock.resume(now);
    }
}

VELMOR_EXPORT int velmor_key(int virtualKey) {
    Engine& e = TheEngine();
    if (!e.Clock.running() || (e.Replaying && virtualKey != VK_P)) {
        return 0;
    }
    KeyDown(e.Run.Game, e, virtualKey);
    e.Run.Recorder.key(virtualKey);
    return e.takeEvents();
}

VELMOR_EXPORT void velmor_leave_game() {
    TheEngine().Clock.stop();
    // A game left is not recorded, nor sent.
    TheTables().Session.reset();
}

VELMOR_EXPORT std::int32_t velmor_score() {
    return TheEngine().Caption;
}

VELMOR_EXPORT std::uint32_t velmor_well_fill(int square) {
    return SquareColor(TheEngine().Run.Game.Shape1, square, &decltype(GameState::Shape1)::fill);
}

VELMOR_EXPORT std::uint32_t velmor_well_border(int square) {
    return SquareColor(TheEngine().Run.Game.Shape1, square, &decltype(GameState::Shape1)::border);
}

VELMOR_EXPORT std::uint32_t velmor_preview_fill(int square) {
    return SquareColor(TheEngine().Run.Game.Shape3, square, &decltype(GameState::Shape3)::fill);
}

VELMOR_EXPORT std::uint32_t velmor_preview_border(int square) {
    return SquareColor(TheEngine().Run.Game.Shape3, square, &decltype(GameState::Shape3)::border);
}

VELMOR_EXPORT int velmor_take_well_changes() {
    Engine& e = TheEngine();
    return TakePending(e.WellPending, e.WellTaken);
}

VELMOR_EXPORT int velmor_well_change(int place) {
    return TakenAt(TheEngine().WellTaken, place);
}

VELMOR_EXPORT int velmor_take_preview_changes() {
    Engine& e = TheEngine();
    return TakePending(e.PreviewPending, e.PreviewTaken);
}

VELMOR_EXPORT int velmor_preview_change(int place) {
    return TakenAt(TheEngine().PreviewTaken, place);
}

VELMOR_EXPORT void velmor_pause_over() {
    Resume(TheEngine().PauseOver);
}

VELMOR_EXPORT int velmor_record(const char* bytes, int length) {
    Engine& e = TheEngine();
    if (!e.Record) {
        return 0;
    }
    const StoredScoreFile stored = StoredBytes(bytes, length);
    e.LastRecord = e.Record(stored ? SourceOfBytes(*stored) : ByteSource{});
    if (Oversized(stored) && e.LastRecord.Read == TablesRead::Whole) {
        e.LastRecord.Read = TablesRead::Damaged;
    }
    int flags = e.LastRecord.Read == TablesRead::Damaged ? VELMOR_SCORES_DAMAGED : 0;
    if (e.LastRecord.Changed) {
        PutOutput(e.LastRecord.Bytes);
        flags |= VELMOR_SCORES_CHANGED;
    }
    return flags;
}

VELMOR_EXPORT int velmor_lost_game() {
    return PutOutput(TheEngine().LostGame.Name);
}

VELMOR_EXPORT int velmor_lost_game_bytes() {
    return PutOutput(TheEngine().LostGame.Bytes);
}

VELMOR_EXPORT int velmor_game_logs_to_forget(const char* names, int length) {
    std::string forget;
    const Engine& e = TheEngine();
    for (const std::string& name :
         GameLogsToForget(ListItems(TextOf(names, length), '\n'), e.Run.Scores, e.LostGame)) {
        forget += name + '\n';
    }
    return PutOutput(forget);
}

VELMOR_EXPORT void velmor_game_log_kept() {
    TheEngine().logKept({});
}

VELMOR_EXPORT void velmor_game_log_failed(int failure) {
    TheEngine().logKept(CannotKeepGameLogMessage(GamesFolderName, StorageReason(failure)));
}

VELMOR_EXPORT int velmor_replay(const char* bytes, int length) {
    Engine& e = TheEngine();
    GameLogReplay replay = ReplayGameLog(TextOf(bytes, length));
    if (replay.Fault) {
        e.ToReplay.reset();
        return PutOutput(Translated(text::game_log::Context, GameLogFaultText(*replay.Fault)));
    }
    e.ToReplay = std::move(replay.Log);
    return 0;
}

VELMOR_EXPORT int velmor_largest_game_log() {
    return static_cast<int>(LargestGameLog);
}

VELMOR_EXPORT void velmor_recorded(const char* copyName, int length) {
    Engine& e = TheEngine();
    const std::string_view copy = TextOf(copyName, length);
    GameRecord record;
    record.ReadFrom = ScoreFileName;
    record.Read.Damaged = e.LastRecord.Read == TablesRead::Damaged;
    record.Read.BackupPath = std::u8string(copy.begin(), copy.end());
    record.Changed = e.LastRecord.Changed;
    e.recorded(record);
}

VELMOR_EXPORT void velmor_record_failed(int failure) {
    GameRecord record;
    record.ReadFrom = ScoreFileName;
    record.Write = ScoreFileWrite{false, WriteFailureReason(failure)};
    TheEngine().recorded(record);
}

VELMOR_EXPORT void velmor_message_closed() {
    Resume(TheEngine().MessageClosed);
}

VELMOR_EXPORT int velmor_sounds() {
    std::string names;
    for (const char* sound : RunSounds) {
        names += sound;
        names += '\n';
    }
    return PutOutput(std::move(names));
}

VELMOR_EXPORT int velmor_file_name() {
    return PutOutput(ScoreFileName);
}

VELMOR_EXPORT int velmor_copy_name(const char* same, int sameLength, const char* taken,
                                   int takenLength) {
    const std::vector<std::string> sameNames = ListItems(TextOf(same, sameLength), '\n');
    const std::vector<std::string> takenNames = ListItems(TextOf(taken, takenLength), '\n');
    const auto holds = [&](const std::filesystem::path& name) {
        const auto listed = [&](const std::vector<std::string>& names) {
            return std::find(names.begin(), names.end(), name.string()) != names.end();
        };
        if (listed(sameNames)) {
            return CopyNameHolds::SameBytes;
        }
        return listed(takenNames) ? CopyNameHolds::OtherBytes : CopyNameHolds::Nothing;
    };
    return PutOutput(ChooseDamagedCopyName(ScoreFileName, holds).Path.string());
}

VELMOR_EXPORT void velmor_score_file_replaced() {
    ForgetDamageReport(TheEngine().Run);
}

VELMOR_EXPORT int velmor_copies_in_order(const char* names, int length) {
    const std::vector<std::string> stored = ListItems(TextOf(names, length), '\n');
    std::string copies;
    // Each copy took the first free name in turn, so there are fewer of them than stored names.
    for (int number = 0; number < static_cast<int>(stored.size()); ++number) {
        const std::string name = DamagedCopyName(ScoreFileName, number).string();
        if (std::find(stored.begin(), stored.end(), name) != stored.end()) {
            copies += name;
            copies += '\n';
        }
    }
    return PutOutput(std::move(copies));
}

VELMOR_EXPORT int velmor_damage_message(const char* copyName, int length) {
    const std::string_view copy = TextOf(copyName, length);
    // The bytes are copied unchanged; the type marks them as UTF-8.
    return PutOutput(DamagedMessage(ScoreFileName, std::u8string(copy.begin(), copy.end())));
}

VELMOR_EXPORT int velmor_largest_score_file() {
    return static_cast<int>(LargestScoreFile);
}

VELMOR_EXPORT int velmor_empty_score_file() {
    const ScoreState empty;
    return PutOutput(ScoreFileBytes(empty));
}

VELMOR_EXPORT int velmor_cannot_read_message(int failure) {
    return PutOutput(CannotReadMessage(ScoreFileName, StorageReason(failure)));
}

VELMOR_EXPORT int velmor_cannot_write_message(int failure) {
    return PutOutput(CannotWriteMessage(ScoreFileName, WriteFailureReason(failure)));
}

VELMOR_EXPORT int velmor_tables_open(const char* kept, int keptLength, const char* newPlayer,
                                     int newPlayerLength) {
    TheTables().Session.reset();
    TablesKeeping& keeping = TheTables().Keeping;
    const std::optional<TablesKeeping> read =
        keptLength < 0 ? std::nullopt : DecodeTablesKeeping(TextOf(kept, keptLength));
    keeping = read.value_or(TablesKeeping{});
    if (!keeping.Player.empty() || !IsPlayerId(TextOf(newPlayer, newPlayerLength))) {
        return 0;
    }
    keeping.Player = TextOf(newPlayer, newPlayerLength);
    PutKeeping();
    return 1;
}

VELMOR_EXPORT int velmor_tables_player() {
    return PutOutput(TheTables().Keeping.Player);
}

VELMOR_EXPORT int velmor_tables_publishing() {
    return TheTables().Keeping.Publish ? 1 : 0;
}

VELMOR_EXPORT int velmor_tables_set_publishing(int publish) {
    TheTables().Keeping.Publish = publish != 0;
    return PutKeeping();
}

VELMOR_EXPORT int velmor_tables_forget(const char* newPlayer, int length) {
    TablesKeeping& keeping = TheTables().Keeping;
    ForgetPlayer(keeping);
    if (IsPlayerId(TextOf(newPlayer, length))) {
        keeping.Player = TextOf(newPlayer, length);
    }
    return PutKeeping();
}

VELMOR_EXPORT int velmor_tables_session(const char* origin, int originLength, const char* session,
                                        int sessionLength, const char* seed, int seedLength) {
    const std::optional<std::uint64_t> pieces = SeedFromText(TextOf(seed, seedLength));
    if (!pieces) {
        return 0;
    }
    Engine& e = TheEngine();
    SeedPieces(e.Run, *pieces);
    UnsentGame game;
    game.Server = TextOf(origin, originLength);
    game.Session = TextOf(session, sessionLength);
    game.Speed = e.Run.Scores.SpeedLevel;
    TheTables().Session = std::move(game);
    return 1;
}

VELMOR_EXPORT int velmor_tables_game_ended() {
    std::optional<UnsentGame> game = std::exchange(TheTables().Session, std::nullopt);
    if (!game) {
        return 0;
    }
    const Engine& e = TheEngine();
    game->Log = e.LostGame.Bytes;
    game->Score = e.Run.Game.Score;
    AddUnsentGame(TheTables().Keeping.Unsent, std::move(*game));
    PutKeeping();
    return 1;
}

VELMOR_EXPORT int velmor_tables_waiting() {
    return static_cast<int>(TheTables().Keeping.Unsent.size());
}

VELMOR_EXPORT int velmor_tables_waiting_server(int index) {
    const UnsentGame* game = WaitingGame(index);
    return PutOutput(game != nullptr ? game->Server : std::string());
}

VELMOR_EXPORT int velmor_tables_waiting_session(int index) {
    const UnsentGame* game = WaitingGame(index);
    return PutOutput(game != nullptr ? game->Session : std::string());
}

VELMOR_EXPORT int velmor_tables_waiting_log(int index) {
    const UnsentGame* game = WaitingGame(index);
    return PutOutput(game != nullptr ? game->Log : std::string());
}

VELMOR_EXPORT std::int32_t velmor_tables_waiting_score(int index) {
    const UnsentGame* game = WaitingGame(index);
    return game != nullptr ? game->Score : 0;
}

VELMOR_EXPORT int velmor_tables_settle(const char* session, int length, int status) {
    const SendOutcome outcome = OutcomeOfSending(status);
    SettleUnsentGame(TheTables().Keeping.Unsent, TextOf(session, length), outcome);
    PutKeeping();
    return static_cast<int>(outcome);
}

VELMOR_EXPORT int velmor_tables_waiting_text() {
    return PutOutput(WaitingGamesText(TheTables().Keeping.Unsent, Translated));
}

} // extern "C"
