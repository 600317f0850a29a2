#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::tables {

// The two boards of each speed: every game ever played, and the game of the day, whose pieces
// are the same for everyone that day.
enum class Board { All, Today };

// A game the server has handed out: whoever holds its id may send one game played on its seed.
struct Session {
    std::string id;
    std::string player;
    int speed = 0;
    Board board = Board::All;
    std::string day; // the day of a game of the day, YYYY-MM-DD; empty on the board of all time
    std::uint64_t seed = 0;
    std::int64_t startedMs = 0; // milliseconds since 1970, on the server's clock
    bool used = false;          // a game is recorded on it
};

// A game the replay found whole, ready to be recorded against its session.
struct NewGame {
    std::string id;
    std::string session;
    std::string log;    // the log's bytes, as the player sent them
    std::string digest; // a hash of those bytes, the same for every copy of the log
    std::int32_t score = 0;
    std::int64_t ticks = 0;
    std::int64_t atMs = 0;
};

// What the player is told of a recorded game, the same at every sending of its log.
struct Answer {
    std::string game;
    std::int32_t score = 0;
    std::int64_t ticks = 0;
    int rank = 0;          // where the game's score stands on its board among the listed players
    std::int32_t best = 0; // the player's best on that board, this game included
};

enum class Recording {
    Recorded,    // a new game, committed
    SentBefore,  // this log was recorded for this session before: the answer is the first one's
    SessionUsed, // the session has recorded another log
    LogKnown,    // this log was recorded for another session
    NoSession,   // no such session (never made, expired, or its player erased)
};

struct RecordResult {
    Recording recording = Recording::NoSession;
    Answer answer; // for Recorded and SentBefore
};

// One line of a board: players are listed by their best, higher first, and the one who reached
// an equal score earlier first; equal scores share a rank.
struct BoardEntry {
    int rank = 0;
    std::string name;
    std::int32_t score = 0;
    std::int64_t atMs = 0;
    std::string game;
};

// A player's own place on a board, listed or not.
struct Standing {
    int rank = 0; // the place the player's best holds among the listed players
    std::int32_t score = 0;
    std::string game;
};

struct Player {
    std::string name;
    bool published = false;
};

struct StoredGame {
    std::string log;
    Board board = Board::All;
    std::string day;
};

// A store that could not do what it was asked (the disk full, the database gone).
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the tables are kept. Every call is one transaction; a call that changes something has
// committed it when it returns, and throws StoreError when it cannot.
class Store {
public:
    virtual ~Store() = default;

    // Whether the store answers at all.
    virtual bool Healthy() = 0;
    // The secret the games of the day are drawn from when the configuration names none: the
    // first call keeps the fresh one it is given, and every call answers the one kept.
    virtual std::string KeptSecret(std::string_view fresh) = 0;

    virtual void AddSession(const Session& session) = 0;
    virtual std::optional<Session> FindSession(std::string_view id) = 0;
    // The answer already given to this log on this session, if it was recorded there: a log sent
    // again is answered without being replayed again.
    virtual std::optional<Answer> EarlierAnswer(std::string_view session,
                                                std::string_view digest) = 0;
    // The game recorded against its session, at most once per session and once per log, with
    // the player's best on the session's board.
    virtual RecordResult RecordGame(const NewGame& game) = 0;
    // Sessions made before the time given that never recorded a game.
    virtual void ForgetUnusedSessions(std::int64_t beforeMs) = 0;

    virtual std::vector<BoardEntry> TopEntries(int speed, Board board, std::string_view day,
                                               int count) = 0;
    virtual std::optional<Standing> PlayerStanding(std::string_view player, int speed, Board board,
                                                   std::string_view day) = 0;
    // A recorded game that is not hidden.
    virtual std::optional<StoredGame> FindGame(std::string_view id) = 0;

    virtual std::optional<Player> FindPlayer(std::string_view id) = 0;
    virtual void SetPlayer(std::string_view id, const Player& player) = 0;
    // The player's name, sessions and games gone; false when there was no such player.
    virtual bool ErasePlayer(std::string_view id) = 0;

    // The operator's: every player of that name, or one game, off the boards.
    virtual int HideName(std::string_view name) = 0;
    virtual bool HideGame(std::string_view id) = 0;
};

} // namespace velmor::tables
