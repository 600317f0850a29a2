#include "fuzz_support.h"

#include "scores/score_file.h"
#include "scores/score_record.h"
#include "scores/windows1252.h"

#include <algorithm>
#include <charconv>

namespace velmor::fuzz {
namespace {

// A finished game, given by an input's first line as its speed, its score and the player's
// name: "2 120 Ana". The bytes after that line are the score file the game is recorded in.
struct Game {
    int level = 2;
    std::int32_t score = 0;
    std::string name;
};

// The name as the menu's name box lets it through: characters of the code page without the
// control characters, and without outer spaces.
std::string PlayerNameOf(std::string_view bytes) {
    std::string kept;
    for (const char byte : bytes) {
        const std::string character = Windows1252ToUtf8(std::string_view(&byte, 1));
        const auto first = static_cast<unsigned char>(character.front());
        const bool control = first < 0x20 || first == 0x7F ||
                             (first == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0);
        if (!control) {
            kept += character;
        }
    }
    return WithoutOuterSpaces(kept);
}

// Any line makes a game: a speed other than 1, 2 or 3 is taken modulo 3, a score that is not
// a number is 0.
Game GameOf(std::string_view line) {
    Game game;
    if (!line.empty()) {
        const auto speed = static_cast<unsigned char>(line.front());
        game.level = speed >= '1' && speed <= '3' ? speed - '0' : 1 + speed % SpeedLevels;
        line.remove_prefix(std::min<std::size_t>(2, line.size()));
    }
    const char* end = line.data() + line.size();
    const char* stop = std::from_chars(line.data(), end, game.score).ptr;
    line.remove_prefix(std::min<std::size_t>(stop - line.data() + 1, line.size()));
    game.name = PlayerNameOf(line);
    return game;
}

// The index of the last entry holding the name, or -1.
int LastEntryOf(const std::vector<ScoreEntry>& table, const std::string& name) {
    const auto found = std::find_if(table.rbegin(), table.rend(),
                                    [&](const ScoreEntry& entry) { return entry.Name == name; });
    return static_cast<int>(std::distance(found, table.rend())) - 1;
}

// Every entry keeps its place, its name and a score no lower; one game changes one entry at
// most: the player's, whose score rises to the game's, or a new one for the player, added
// after the others or, in a full table, in place of its lowest score when the game's is higher.
void RequireNothingLost(const Tables& before, const Tables& after, const Game& game) {
    for (int level = 1; level <= SpeedLevels; ++level) {
        Require(level == game.level || after[level - 1] == before[level - 1],
                "the other speeds' tables stay as they were");
    }
    const std::vector<ScoreEntry>& old = before[game.level - 1];
    const std::vector<ScoreEntry>& now = after[game.level - 1];
    const ScoreEntry result{game.name, game.score};
    Require(now.size() == old.size() ||
                (now.size() == old.size() + 1 && old.size() < MaxEntries && now.back() == result),
            "a new name is added after the others while there is room");
    int changed = static_cast<int>(now.size() - old.size());
    const auto lowest = static_cast<std::size_t>(std::distance(
        old.begin(), std::min_element(old.begin(), old.end(), [](const auto& a, const auto& b) {
            return a.Score < b.Score;
        })));
    for (std::size_t entry = 0; entry < old.size(); ++entry) {
        if (now[entry] == old[entry]) {
            continue;
        }
        ++changed;
        Require(old[entry].Score < game.score && now[entry] == result,
                "an entry changes only to the game's result, and only upward");
        if (now[entry].Name == old[entry].Name) {
            Require(LastEntryOf(old, game.name) == static_cast<int>(entry),
                    "of equal names, the last one takes the score");
        } else {
            Require(old.size() == MaxEntries && entry == lowest,
                    "a full table gives up only its lowest score, the first such");
        }
    }
    Require(changed <= 1, "one game changes one entry at most");
    const int held = LastEntryOf(now, game.name);
    Require((held >= 0 && now[held].Score >= game.score) ||
                (held < 0 && old.size() == MaxEntries && old[lowest].Score >= game.score),
            "the player's result is kept unless a full table holds only higher scores");
}

} // namespace
} // namespace velmor::fuzz

// Records a game into a score file made of any bytes and reads it back: the record is kept, no
// other is lost, and a file that does not read whole is copied aside before it is replaced.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmor;
    using namespace velmor::fuzz;
    static const ScratchFolder scratch;
    const std::string whole = BytesOf(data, size);
    const std::string_view input = whole;
    const std::size_t lineEnd = std::min(input.find('\n'), input.size());
    const Game game = GameOf(input.substr(0, lineEnd));
    if (game.name.empty()) {
        return 0; // the menu starts no game without a name
    }
    const std::string bytes(input.substr(std::min(lineEnd + 1, input.size())));

    // The tables as the menu read them before the game, from a copy, so that the game finds
    // the file as it was.
    const std::filesystem::path peek = scratch.Emptied() / "Before.dat";
    WriteBytes(peek, bytes);
    ScoreState menu;
    const ScoreFileRead menuRead = ReadScoreFile(menu, peek);
    const Tables before = TablesOf(menu);

    const std::filesystem::path path = scratch.Emptied() / "Velmor.dat";
    WriteBytes(path, bytes);
    ScoreState state;
    state.SpeedLevel = game.level;
    state.PlayerName = game.name;
    const GameRecord record = RecordGameResult(state, game.score, path);
    Require(record.Read.Damaged == menuRead.Damaged && record.Read.Unreadable.empty(),
            "the game reads the file as the menu did");
    Require(!record.Read.Damaged ||
                (!record.Read.BackupPath.empty() && ReadBytes(record.Read.BackupPath) == bytes),
            "a file that does not read whole is copied aside byte for byte");
    Require(record.Write.Ok, "the result is written");
    Require(scratch.FileCount() == (record.Read.Damaged ? 2 : 1), "no temporary file is left");
    Require(record.Changed || ReadBytes(path) == bytes,
            "a game that changes no record leaves the file as it was");
    Require(record.Changed == (TablesOf(state) != before), "a changed table is told as such");

    ScoreState after;
    const ScoreFileRead afterRead = ReadScoreFile(after, path);
    Require(!record.Changed || (!afterRead.Damaged && TablesOf(after) == TablesOf(state)),
            "the file written reads back whole as the tables recorded");
    RequireNothingLost(before, TablesOf(state), game);
    return 0;
}
