#pragma once

#include "tables/store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmor::tables {

// Why the service refused a call; the HTTP layer turns each into its status.
enum class Refusal {
    BadRequest,  // a field missing, of the wrong kind or out of its bounds
    NoSession,   // no such session, or one forgotten
    NoPlayer,    // no such player
    NoGame,      // no such game, or one hidden
    NotYet,      // a game of the day, watched before its day is over
    Malformed,   // the body is no game log
    NotWhole,    // the log does not replay to a whole game
    WrongGame,   // the log's seed or speed is not its session's
    TooFast,     // the log's ticks take longer than the session has lasted
    SessionUsed, // the session has recorded another game
    SentBefore,  // the log was recorded for another session
};

struct Refused {
    Refusal refusal = Refusal::BadRequest;
    std::string reason; // for the player, in plain words
};

template <typename T> using Outcome = std::variant<T, Refused>;

// A board as the player sees it: its top entries and, when asked for, the player's own place.
struct BoardView {
    int speed = 0;
    Board board = Board::All;
    std::string day;
    std::vector<BoardEntry> entries;
    std::optional<Standing> player;
};

// The shared tables' rules, apart from how they are reached: sessions and their seeds, the
// replay of every game sent, the boards, the players' names.
class Service {
public:
    struct Settings {
        // What the games of the day are drawn from; empty: the secret the store keeps.
        std::string dailySecret;
        // Off only for load tests that play faster than real time.
        bool paceChecked = true;
    };

    Service(Store& store, Settings settings);

    // The longest body a game's log may have, and any other request.
    static constexpr std::size_t MaxLogBytes = std::size_t{64} * 1024;
    static constexpr std::size_t MaxRequestBytes = 1024;
    static constexpr int BoardLength = 50;
    // Unused sessions are forgotten after a week: a game kept by a player who could not send it
    // is sent within that.
    static constexpr std::int64_t SessionLifetimeMs = 7LL * 24 * 60 * 60 * 1000;

    bool Healthy() { return m_store.Healthy(); }
    Outcome<Session> OpenSession(std::string_view player, int speed, std::string_view board,
                                 std::int64_t nowMs);
    Outcome<Answer> SubmitGame(std::string_view session, std::string_view log, std::int64_t nowMs);
    Outcome<BoardView> ShowBoard(int speed, std::string_view board, std::string_view player,
                                 std::int64_t nowMs);
    Outcome<std::string> GameLog(std::string_view game, std::int64_t nowMs);
    Outcome<Player> NamePlayer(std::string_view player, std::string_view name, bool publish);
    Outcome<bool> ErasePlayer(std::string_view player);
    void ForgetOldSessions(std::int64_t nowMs);

    // The seed of the game of a day, YYYY-MM-DD.
    std::uint64_t DailySeed(std::string_view day) const;

private:
    Store& m_store;
    Settings m_settings;
};

// A player's identifier: 8 to 64 letters, digits and hyphens, made and kept by the client.
bool IsPlayerId(std::string_view id);
// The UTC day of a moment, YYYY-MM-DD.
std::string DayOf(std::int64_t ms);
// The name of a board in the API, and the board of a name.
std::string_view BoardName(Board board);
std::optional<Board> BoardNamed(std::string_view name);

} // namespace velmor::tables
