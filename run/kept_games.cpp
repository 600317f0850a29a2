/*
 * Names, writes and prunes the logs of lost games, kept as files in a folder beside the score
 * file. BeginGameLog or BeginReplay sets the recorder going before play; after the loss
 * LostGameLog turns what it recorded into bytes and a name. KeepGameLog writes that file, then
 * lists the folder and removes what GameLogsToForget picks. That choice rests on the names alone,
 * no log being opened for it, so the code that writes a name and the code that takes it apart must
 * change together.
 */
#include "run/kept_games.h"

#include "core/game.h"
#include "scores/score_file.h"
#include "scores/score_system.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>

namespace velmor {

namespace fs = std::filesystem;

namespace {

// The longest player's name a log's name holds, as written: a name from a hand-edited score file
// may be far longer than any the name box takes. Names alike up to there share their games.
constexpr std::size_t LongestNameInName = 48;

// FNV-1a, 64 bits: a digest that tells the games of one moment apart.
std::uint64_t Digest(std::string_view bytes) {
    std::uint64_t digest = 0xcbf29ce484222325;
    for (const char byte : bytes) {
        // The product wraps at 64 bits, as FNV-1a means it to; without the cast a byte above 0x7F
        // could be sign-extended into the upper bits.
        digest = (digest ^ static_cast<unsigned char>(byte)) * 0x100000001b3;
    }
    return digest;
}

bool KeptAsItIs(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || byte == ' ';
}

// The bytes of the UTF-8 character that begins with this byte.
std::size_t CharacterLength(unsigned char first) {
    // Tested from the largest down: 0xC3 gives 2, 0xE2 gives 3; ASCII and a stray continuation
    // byte give 1.
    return first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
}

// The player's name (UTF-8) as a file's name may hold it on every system: letters beyond ASCII as
// they are, and whole characters only, so that the name stays UTF-8.
std::string NameInName(std::string_view player) {
    std::string written;
    while (!player.empty()) {
        const auto first = static_cast<unsigned char>(player.front());
        std::string character(player.substr(0, CharacterLength(first)));
        // A dash becomes %2D, so that PartsOf can split a log's name at its dashes, and % itself
        // becomes %25, so that an escape is never mistaken for typed text.
        if (first < 0x80 && !KeptAsItIs(first)) {
            std::array<char, 4> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "%%%02X", first);
            character = escaped.data();
        }
        // Checked before adding, so neither an escape nor a character is cut: after 47 bytes a
        // two-byte letter ends the name.
        if (written.size() + character.size() > LongestNameInName) {
            break;
        }
        written += character;
        player.remove_prefix(std::min(player.size(), CharacterLength(first)));
    }
    return written;
}

// "20270103-141502123": the UTC day, and the time to the millisecond.
std::string Moment(std::int64_t unixMilliseconds) {
    using namespace std::chrono;
    const sys_time<milliseconds> moment{milliseconds(unixMilliseconds)};
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{moment - day};
    std::array<char, 48> text{};
    // Fixed widths make the order of the texts the order of the times, which GameLogsToForget
    // sorts by, and PartsOf accepts only 8 and 9 digits.
    std::snprintf(text.data(), text.size(), "%04d%02u%02u-%02ld%02ld%02ld%03ld",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<long>(time.hours().count()),
                  static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()),
                  static_cast<long>(time.subseconds().count()));
    return text.data();
}

// A kept log's name taken apart: "<day>-<time>-<speed>-<score>-<player>-<digest>.velmorgame".
struct NameParts {
    std::string Moment;
    int Speed = 0;
    // Left as digits, to be compared with std::to_string of a table's score; no number is parsed,
    // so none can overflow.
    std::string Score;
    // As NameInName wrote it, escaped and perhaps cut, so a table's name must go through
    // NameInName before the two are compared.
    std::string Player;
};

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<NameParts> PartsOf(std::string_view name) {
    if (!name.ends_with(GameLogExtension)) {
        return std::nullopt;
    }
    name.remove_suffix(GameLogExtension.size());
    std::vector<std::string_view> fields;
    for (std::size_t dash = name.find('-'); dash != std::string_view::npos; dash = name.find('-')) {
        fields.push_back(name.substr(0, dash));
        name.remove_prefix(dash + 1);
    }
    fields.push_back(name);
    // A name failing a check is never listed for removal, so other files in the folder stay. An
    // empty player still leaves six fields, one of them empty.
    if (fields.size() != 6 || fields[0].size() != 8 || fields[1].size() != 9 ||
        !AllDigits(fields[0]) || !AllDigits(fields[1]) || fields[2].size() != 1 ||
        fields[2][0] < '1' || fields[2][0] > '3' || !AllDigits(fields[3]) ||
        fields[5].size() != 16) {
        return std::nullopt;
    }
    return NameParts{std::string(fields[0]) + std::string(fields[1]), fields[2][0] - '0',
                     std::string(fields[3]), std::string(fields[4])};
}

} // namespace

void BeginGameLog(RunState& run) {
    run.Recorder.start(run.Scores.SpeedLevel, run.PiecesSeed);
}

void BeginReplay(RunState& run, const GameLog& log) {
    // The speed comes from the log, not from the menu's SpeedLevel, and indexes the table
    // unchecked: it must be 1 to 3, as DecodeGameLog ensures.
    run.Game.TickInterval = TickIntervals[static_cast<std::size_t>(log.Speed)];
    run.Random.seed(log.Seed);
    run.Recorder.start(log.Speed, log.Seed);
}

std::int64_t UnixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

KeptGame LostGameLog(const RunState& run, std::int64_t unixMilliseconds) {
    const GameLog log = run.Recorder.finish(run.Game.Score);
    KeptGame game;
    game.Bytes = EncodeGameLog(log);
    std::array<char, 24> digest{};
    // Padded to 16 digits, the length PartsOf requires.
    std::snprintf(digest.data(), digest.size(), "%016llx",
                  static_cast<unsigned long long>(Digest(game.Bytes)));
    game.Name = Moment(unixMilliseconds) + "-" + std::to_string(log.Speed) + "-" +
                std::to_string(log.Score) + "-" + NameInName(run.Scores.PlayerName) + "-" +
                digest.data() + std::string(GameLogExtension);
    return game;
}

std::vector<std::string> GameLogsToForget(const std::vector<std::string>& names,
                                          const ScoreState& tables, const KeptGame& game) {
    // Tables read from a damaged or unreadable file may lack results, whose logs would then be
    // removed for good; nothing is forgotten instead.
    if (!game.TablesWhole) {
        return {};
    }
    // Each kept log by its moment, the latest first.
    std::vector<std::pair<NameParts, const std::string*>> kept;
    for (const std::string& name : names) {
        if (std::optional<NameParts> parts = PartsOf(name)) {
            kept.emplace_back(std::move(*parts), &name);
        }
    }
    // Equal moments fall back to the whole name, so the order does not depend on how the folder
    // was listed.
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first.Moment, *a.second) > std::tie(b.first.Moment, *b.second);
    });
    // The results the tables hold, each with the first game kept that reached it.
    using Result = std::tuple<int, std::string, std::string>;
    std::map<Result, const std::string*> firstOfResult;
    for (int level = 1; level <= SpeedLevels; ++level) {
        const auto l = static_cast<std::size_t>(level);
        for (int entry = 1; entry <= tables.EntryCount[l]; ++entry) {
            const ScoreEntry& held = tables.ScoreTable[l][static_cast<std::size_t>(entry)];
            firstOfResult.emplace(Result{level, std::to_string(held.Score), NameInName(held.Name)},
                                  nullptr);
        }
    }
    for (const auto& [parts, name] : kept) {
        const auto held = firstOfResult.find(Result{parts.Speed, parts.Score, parts.Player});
        if (held != firstOfResult.end()) {
            held->second = name; // the latest first: the last one found is the first game
        }
    }
    std::vector<std::string> forget;
    // The latest KeptLastGames logs stay whatever their result. An older one stays only as the
    // first game of a result in the tables: of three older logs with one speed, score and player,
    // the earliest is kept and two go.
    for (std::size_t k = KeptLastGames; k < kept.size(); ++k) {
        const auto& [parts, name] = kept[k];
        const auto held = firstOfResult.find(Result{parts.Speed, parts.Score, parts.Player});
        if (held == firstOfResult.end() || held->second != name) {
            forget.push_back(*name);
        }
    }
    return forget;
}

fs::path GamesFolder(const fs::path& scoreFile) {
    return FolderOf(scoreFile) / GamesFolderName;
}

std::error_code KeepGameLog(const fs::path& folder, const KeptGame& game,
                            const ScoreState& tables) {
    const std::u8string name(game.Name.begin(), game.Name.end());
    // Written before the folder is listed, so the new log counts among the latest; if the write
    // fails, no older log is removed.
    if (const std::error_code error = WriteWholeFile(folder / name, game.Bytes)) {
        return error;
    }
    std::vector<std::string> names;
    std::error_code error;
    // A listing cut short by an error can only spare logs: one forgotten from part of the names
    // would be forgotten from all of them too.
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        const std::u8string kept = entry->path().filename().u8string();
        names.emplace_back(kept.begin(), kept.end());
    }
    for (const std::string& forgotten : GameLogsToForget(names, tables, game)) {
        // A failed removal is not reported, as the new log is already kept; the file left behind
        // is considered again at the next game.
        std::error_code ignored;
        fs::remove(folder / std::u8string(forgotten.begin(), forgotten.end()), ignored);
    }
    RemoveStaleTemporaries(folder,
                           [](const fs::path& of) { return of.extension() == GameLogExtension; });
    return {};
}

std::error_code ReadGameLogFile(const fs::path& file, std::string& bytes) {
    const int opened = OpenForReading(file);
    if (opened < 0) {
        return LastError();
    }
    // One byte more than a log may have: a larger file fills the buffer and DecodeGameLog refuses
    // it as TooLarge, without the rest being read.
    bytes.assign(LargestGameLog + 1, '\0');
    std::size_t read = 0;
    std::ptrdiff_t got = 1;
    // A read may give fewer bytes than asked, so reading goes on until 0 (the end), a negative
    // result (a failure) or a full buffer.
    while (got > 0 && read < bytes.size()) {
        got = ReadNext(opened, bytes.data() + read, bytes.size() - read);
        read += got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    // Taken before the file is closed, since closing could replace the last error.
    const std::error_code error = got < 0 ? LastError() : std::error_code{};
    CloseFile(opened);
    bytes.resize(read);
    return error;
}

} // namespace velmor
