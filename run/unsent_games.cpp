/*
 * Keeps the games that wait to be sent to a table server, together with the player's id and the
 * choice to publish, and turns them to and from a line-based text. AddUnsentGame puts a game in
 * the list, and SettleUnsentGame takes it out once OutcomeOfSending gives anything but Waits.
 * EncodeTablesKeeping and DecodeTablesKeeping must agree on the order of words and on the heading.
 * Decoding is all or nothing, so the encoder leaves out games that the decoder would refuse.
 */
#include "run/unsent_games.h"

#include "texts/fill.h"
#include "texts/texts.h"

#include <algorithm>
#include <charconv>

namespace velmor {

namespace {

// The line's end is part of the match, so a text headed with another number, even "10", is
// refused.
constexpr std::string_view Heading = "velmor-tables-keeping 1\n";
constexpr std::string_view HexDigits = "0123456789abcdef";

// A word of the list: something, and no space or line's end in it.
bool IsWord(std::string_view text) {
    return !text.empty() && text.find_first_of(" \n") == std::string_view::npos;
}

std::string Hex(std::string_view bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and index outside HexDigits;
        // as unsigned, 0xAF gives 10 and 15, "af".
        const auto value = static_cast<unsigned char>(byte);
        hex += HexDigits[value >> 4];
        hex += HexDigits[value & 0xF];
    }
    return hex;
}

std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t at = 0; at < hex.size(); at += 2) {
        // Only lower-case digits are found, as Hex writes them; "4a" gives 4 and 10, joined below
        // as 0x4A.
        const std::size_t high = HexDigits.find(hex[at]);
        const std::size_t low = HexDigits.find(hex[at + 1]);
        if (high == std::string_view::npos || low == std::string_view::npos) {
            return std::nullopt;
        }
        bytes += static_cast<char>((high << 4) | low);
    }
    return bytes;
}

// The next word of a line, and the rest after its space.
std::string_view TakeWord(std::string_view& line) {
    // Two spaces in a row give an empty word, which the readers of words and numbers refuse.
    const std::size_t end = std::min(line.find(' '), line.size());
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(std::min(end + 1, line.size()));
    return word;
}

template <typename Number> std::optional<Number> ReadNumber(std::string_view word) {
    Number value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops quietly at the first character that does not fit, so the end is checked
    // too: "12x" is refused, as is a number too large for the type.
    if (word.empty() || error != std::errc{} || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<UnsentGame> ReadGame(std::string_view line) {
    UnsentGame game;
    // The order of these calls is the line's format: server, session, speed, score, log. Each call
    // shortens the line, so whatever is left after the fifth makes the game refused.
    game.Server = TakeWord(line);
    game.Session = TakeWord(line);
    const auto speed = ReadNumber<int>(TakeWord(line));
    const auto score = ReadNumber<std::int32_t>(TakeWord(line));
    auto log = FromHex(TakeWord(line));
    if (!IsWord(game.Server) || !IsWord(game.Session) || !speed || !score || !log || log->empty() ||
        !line.empty()) {
        return std::nullopt;
    }
    game.Speed = *speed;
    game.Score = *score;
    game.Log = std::move(*log);
    return game;
}

} // namespace

SendOutcome OutcomeOfSending(int status) {
    if (status >= 200 && status < 300) {
        return SendOutcome::Taken;
    }
    // A timeout and a rate's refusal ask for another try; so does a server that failed.
    if (status == 0 || status == 408 || status == 429 || status >= 500) {
        return SendOutcome::Waits;
    }
    return SendOutcome::Refused;
}

void AddUnsentGame(std::vector<UnsentGame>& games, UnsentGame game) {
    // A game already waiting for the same server and session stays, and the newcomer is dropped.
    const bool waits = std::any_of(games.begin(), games.end(), [&](const UnsentGame& kept) {
        return kept.Server == game.Server && kept.Session == game.Session;
    });
    if (!waits) {
        games.push_back(std::move(game));
    }
}

void SettleUnsentGame(std::vector<UnsentGame>& games, std::string_view session,
                      SendOutcome outcome) {
    if (outcome != SendOutcome::Waits) {
        std::erase_if(games, [&](const UnsentGame& game) { return game.Session == session; });
    }
}

bool IsPlayerId(std::string_view id) {
    // The least length also keeps a lone "-" from being an id, which leaves it free to mean "no
    // player" in the kept text.
    return id.size() >= 8 && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      c == '-';
           });
}

std::string EncodeTablesKeeping(const TablesKeeping& keeping) {
    std::string bytes(Heading);
    bytes += "player " + (IsPlayerId(keeping.Player) ? keeping.Player : std::string("-")) + ' ' +
             (keeping.Publish ? "publish" : "private") + '\n';
    for (const UnsentGame& game : keeping.Unsent) {
        // A server's address or a session with a space would not read back: such a game is no
        // server's.
        if (IsWord(game.Server) && IsWord(game.Session) && !game.Log.empty()) {
            // An empty log is left out as well, because ReadGame refuses it and one refused line
            // would lose the whole list on reading.
            bytes += game.Server + ' ' + game.Session + ' ' + std::to_string(game.Speed) + ' ' +
                     std::to_string(game.Score) + ' ' + Hex(game.Log) + '\n';
        }
    }
    return bytes;
}

std::optional<TablesKeeping> DecodeTablesKeeping(std::string_view bytes) {
    if (!bytes.starts_with(Heading)) {
        return std::nullopt;
    }
    bytes.remove_prefix(Heading.size());
    TablesKeeping keeping;
    const std::size_t playerEnd = bytes.find('\n');
    // The player's line must end in a line break even when no game follows it.
    if (playerEnd == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view player = bytes.substr(0, playerEnd);
    const std::string_view word = TakeWord(player);
    keeping.Player = TakeWord(player);
    const std::string_view publish = TakeWord(player);
    if (word != "player" || !player.empty() || (publish != "publish" && publish != "private") ||
        (keeping.Player != "-" && !IsPlayerId(keeping.Player))) {
        return std::nullopt;
    }
    if (keeping.Player == "-") {
        keeping.Player.clear();
    }
    keeping.Publish = publish == "publish";
    bytes.remove_prefix(playerEnd + 1);
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        // A last line without its end counts as cut short, and the games read before it are given
        // up too.
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        auto game = ReadGame(bytes.substr(0, end));
        if (!game) {
            return std::nullopt;
        }
        keeping.Unsent.push_back(std::move(*game));
        bytes.remove_prefix(end + 1);
    }
    return keeping;
}

void ForgetPlayer(TablesKeeping& keeping) {
    keeping = TablesKeeping{};
}

std::string WaitingGamesText(const std::vector<UnsentGame>& games, TextLanguage translate) {
    std::string listed;
    for (const UnsentGame& game : games) {
        // ReadGame accepts any whole number as a speed, while SpeedNames holds three: a speed of 7
        // is taken as 3 and shown with the name at index 2.
        const int speed = std::clamp(game.Speed, 1, 3);
        listed +=
            (listed.empty() ? "" : ", ") +
            text::Filled(translate("velmor::TablesWindow", text::tables::WaitingGame),
                         {translate("velmor::MenuWindow", text::menu::SpeedNames.at(speed - 1)),
                          std::to_string(game.Score)});
    }
    // With no game waiting the result is empty, not the sentence with a gap in it.
    return listed.empty()
               ? listed
               : text::Filled(translate("velmor::TablesWindow", text::tables::Waiting), {listed});
}

std::filesystem::path TablesKeepingFile(const std::filesystem::path& scoreFile) {
    // For a score file given as a bare name the parent is empty, and the result is a path relative
    // to the working folder.
    return scoreFile.parent_path() / "Velmor.tables";
}

} // namespace velmor
