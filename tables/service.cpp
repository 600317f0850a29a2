/*
 * Applies the rules of the shared tables between the callers and the Store, which keeps all
 * lasting state. OpenSession fixes a seed and stores it with the session; SubmitGame later checks
 * a log against that session, from the cheapest test to the full replay, and records it. ShowBoard
 * and GameLog read back what was recorded. Bad input and broken rules come back as a Refused
 * value, while failures of the random source or the hash throw StoreError. The time is passed in
 * by the caller, so no method reads a clock.
 */
#include "tables/service.h"

#include "core/game.h"
#include "run/game_log.h"
#include "run/name_rule.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace velmor::tables {

namespace {

// A replay's clock may run a little ahead of the server's: by this part of the game, and by
// this much at its start.
constexpr double PaceTolerance = 0.02;
constexpr std::int64_t PaceGraceMs = 100;
// Far past any game a person plays (the longest seen lasted under 30,000 ticks); a log claiming
// more is refused before it is replayed.
constexpr std::int64_t MaxTicks = 1'000'000;

constexpr std::size_t IdBytes = 16;

std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr std::string_view Digits = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first, so the byte 0x2F gives "2f".
        text += Digits.at(bytes[i] >> 4U);
        text += Digits.at(bytes[i] & 0xFU);
    }
    return text;
}

void RandomBytes(unsigned char* bytes, std::size_t size) {
    // RAND_bytes returns 1 only on success. Going on after a failure would hand out identifiers
    // and seeds made of the zeros the arrays start with.
    if (RAND_bytes(bytes, static_cast<int>(size)) != 1) {
        throw StoreError("the system's random source failed");
    }
}

// An identifier no one can guess: 128 random bits in hexadecimal.
std::string RandomId() {
    std::array<unsigned char, IdBytes> bytes{};
    RandomBytes(bytes.data(), bytes.size());
    return Hex(bytes.data(), bytes.size());
}

std::uint64_t RandomSeed() {
    std::array<unsigned char, sizeof(std::uint64_t)> bytes{};
    RandomBytes(bytes.data(), bytes.size());
    std::uint64_t seed = 0;
    std::memcpy(&seed, bytes.data(), sizeof seed);
    return seed;
}

// Matches exactly what RandomId makes, 32 characters in lower case, so other text is turned away
// without asking the store.
bool IsRandomId(std::string_view id) {
    return id.size() == IdBytes * 2 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string Digest(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
        throw StoreError("the hash of a log failed");
    }
    // The raw 32 bytes, not hexadecimal: the string may hold zero bytes and must be handled by its
    // length.
    return {digest.begin(), digest.begin() + size};
}

Refused Refuse(Refusal refusal, std::string reason) {
    return {refusal, std::move(reason)};
}

// Why a log is refused, for the player's program: the fault's name and what it means.
std::string FaultReason(GameLogFault fault) {
    switch (fault) {
    case GameLogFault::TooLarge:
        return "TooLarge: the log is too large";
    case GameLogFault::NotAGameLog:
        return "NotAGameLog: the body is not a game log";
    case GameLogFault::UnknownFormat:
        return "UnknownFormat: the log's format is unknown";
    case GameLogFault::UnknownRules:
        return "UnknownRules: the log's rules are unknown";
    case GameLogFault::UnknownSpeed:
        return "UnknownSpeed: the log's speed is not 1, 2 or 3";
    case GameLogFault::Truncated:
        return "Truncated: the log ends too soon";
    case GameLogFault::Malformed:
        return "Malformed: the log is malformed";
    case GameLogFault::TooLong:
        return "TooLong: the log lasts too many ticks";
    case GameLogFault::KeysAfterLoss:
        return "KeysAfterLoss: the game was lost before a key of the log";
    case GameLogFault::LostEarlier:
        return "LostEarlier: the game was lost before the log's loss";
    case GameLogFault::NoLoss:
        return "NoLoss: the game was not lost where the log says";
    case GameLogFault::WrongScore:
        return "WrongScore: the game ended with another score than the log's";
    }
    // The switch has no default, so a compiler that warns of unhandled enumerators points here
    // when a fault is added. This line serves only a value outside the enum.
    return "the log is refused";
}

bool IsSpeed(int speed) {
    return speed >= 1 && speed <= 3;
}

// The name as the score file keeps it: without the spaces at its ends.
std::string_view Trimmed(std::string_view name) {
    const auto first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    // For "  Ann " the first letter is at 2 and the last at 4, giving 3 characters. The result is
    // a view into the argument and must not outlive it.
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

} // namespace

bool IsPlayerId(std::string_view id) {
    // Spelled out as ASCII ranges, so the locale has no say in what a letter is.
    return id.size() >= 8 && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      c == '-';
           });
}

std::string DayOf(std::int64_t ms) {
    using namespace std::chrono;
    // Rounds down, not towards zero: one millisecond before the epoch falls on the last day of
    // 1969. The zero-padded form makes days sort as text in the order of time, which GameLog
    // relies on when it compares them.
    const year_month_day day{floor<days>(sys_time<milliseconds>(milliseconds(ms)))};
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text.data();
}

std::string_view BoardName(Board board) {
    return board == Board::Today ? "today" : "all";
}

std::optional<Board> BoardNamed(std::string_view name) {
    if (name == "all") {
        return Board::All;
    }
    if (name == "today") {
        return Board::Today;
    }
    return std::nullopt;
}

Service::Service(Store& store, Settings settings)
    : m_store(store), m_settings(std::move(settings)) {
    // A fresh secret of 64 hexadecimal digits is offered on each start without a configured one,
    // and what KeptSecret returns is used. The seeds of the day depend on it, so another secret
    // means other games for the same days.
    if (m_settings.dailySecret.empty()) {
        m_settings.dailySecret = m_store.KeptSecret(RandomId() + RandomId());
    }
}

// Derived rather than stored: the same secret and day give the same seed after a restart or in
// another process.
std::uint64_t Service::DailySeed(std::string_view day) const {
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int size = 0;
    const std::vector<unsigned char> message(day.begin(), day.end());
    HMAC(EVP_sha256(), m_settings.dailySecret.data(),
         static_cast<int>(m_settings.dailySecret.size()), message.data(), message.size(),
         mac.data(), &size);
    std::uint64_t seed = 0;
    // The first 8 of the MAC's 32 bytes, in the machine's own byte order; servers that share a
    // secret agree on the seed only if they share that order too.
    std::memcpy(&seed, mac.data(), sizeof seed);
    return seed;
}

Outcome<Session> Service::OpenSession(std::string_view player, int speed, std::string_view board,
                                      std::int64_t nowMs) {
    const std::optional<Board> named = BoardNamed(board);
    if (!IsPlayerId(player) || !IsSpeed(speed) || !named) {
        return Refuse(Refusal::BadRequest,
                      "a session needs a speed 1, 2 or 3, a board \"all\" or \"today\" and a "
                      "player of 8 to 64 letters, digits and hyphens");
    }
    // The day stays empty and the seed 0 until the board is known; for the board of all time the
    // day remains empty.
    Session session{RandomId(), std::string(player), speed, *named, {}, 0, nowMs};
    if (*named == Board::Today) {
        // Day and seed are settled at the opening. A session opened just before midnight UTC is
        // still checked against that day's seed when its log arrives after it.
        session.day = DayOf(nowMs);
        session.seed = DailySeed(session.day);
    } else {
        session.seed = RandomSeed();
    }
    // Stored before it is handed out, because SubmitGame accepts only a session that the store can
    // find.
    m_store.AddSession(session);
    return session;
}

Outcome<Answer> Service::SubmitGame(std::string_view sessionId, std::string_view log,
                                    std::int64_t nowMs) {
    if (!IsRandomId(sessionId)) {
        // The same answer as for an unknown session, so a caller need not tell the two apart.
        return Refuse(Refusal::NoSession, "no such session");
    }
    // Taken over the raw bytes, so only an identical log counts as sent again. The lookup must
    // come before the check for a spent session: the first sending spent it, and a client that
    // lost the answer would otherwise be refused its own game.
    const std::string digest = Digest(log);
    // A log sent again is answered as it was the first time, without a second replay.
    if (auto answer = m_store.EarlierAnswer(sessionId, digest)) {
        return std::move(*answer);
    }
    const std::optional<Session> session = m_store.FindSession(sessionId);
    if (!session) {
        return Refuse(Refusal::NoSession, "no such session");
    }
    // Found before the replay, so that a spent session costs no replay.
    if (session->used) {
        return Refuse(Refusal::SessionUsed, "this session has recorded another game");
    }
    // Decoding reads only what the log claims; the seed, speed and length are compared on those
    // claims before the replay puts them to the test.
    const DecodedGameLog decoded = DecodeGameLog(log);
    if (decoded.Fault) {
        return Refuse(Refusal::Malformed, FaultReason(*decoded.Fault));
    }
    if (decoded.Log.Seed != session->seed || decoded.Log.Speed != session->speed) {
        return Refuse(Refusal::WrongGame,
                      "the game was not played on this session's seed and speed");
    }
    // Bounds the replay's work by the time the player has had, before it is done.
    const auto ticks = static_cast<std::int64_t>(decoded.Log.LossTick);
    // Ticks times the milliseconds of a tick at this speed, which is the time the game takes when
    // played at its pace.
    const std::int64_t playedMs =
        ticks * TickIntervals.at(static_cast<std::size_t>(session->speed));
    // A game of 60,000 ms needs 60,000 × 0.98 − 100 = 58,700 ms since the session opened. For a
    // game of about 100 ms or less the result is zero or negative, so the pace check lets it
    // through unless the clock has gone back.
    const auto allowedMs =
        static_cast<std::int64_t>(static_cast<double>(playedMs) * (1 - PaceTolerance)) -
        PaceGraceMs;
    // The limit on ticks holds even with the pace check off, since it is then all that bounds the
    // length of the replay here.
    if (ticks > MaxTicks || (m_settings.paceChecked && nowMs - session->startedMs < allowedMs)) {
        return Refuse(Refusal::TooFast, "the game's ticks take longer than the session has lasted");
    }
    const GameLogReplay replay = ReplayGameLog(log);
    if (replay.Fault) {
        return Refuse(Refusal::NotWhole, FaultReason(*replay.Fault));
    }
    // Read from the replay, and only once it has reported no fault.
    const std::int32_t score = replay.Log.Score;

    NewGame game{RandomId(), session->id, std::string(log), digest, score, ticks, nowMs};
    RecordResult result = m_store.RecordGame(game);
    // The store has the last word, because another request may have spent the session or recorded
    // the same log since the checks above. Recording::SentBefore carries the answer to return,
    // whereas Refusal::SentBefore is for a LogKnown result.
    switch (result.recording) {
    case Recording::Recorded:
    case Recording::SentBefore:
        return std::move(result.answer);
    case Recording::SessionUsed:
        return Refuse(Refusal::SessionUsed, "this session has recorded another game");
    case Recording::LogKnown:
        return Refuse(Refusal::SentBefore, "this game was recorded before");
    case Recording::NoSession:
        // The session was found earlier but is gone now, as when ForgetOldSessions ran during the
        // replay.
        break;
    }
    return Refuse(Refusal::NoSession, "no such session");
}

Outcome<BoardView> Service::ShowBoard(int speed, std::string_view board, std::string_view player,
                                      std::int64_t nowMs) {
    const std::optional<Board> named = BoardNamed(board);
    // An empty player means that no standing is wanted; a malformed one is refused rather than
    // passed over.
    if (!IsSpeed(speed) || !named || (!player.empty() && !IsPlayerId(player))) {
        return Refuse(Refusal::BadRequest, "a board is /v1/boards/1|2|3/all|today");
    }
    // The day is worked out once and used for both queries, so the entries and the player's
    // standing belong to the same day even around midnight.
    BoardView view{speed, *named, *named == Board::Today ? DayOf(nowMs) : std::string(), {}, {}};
    view.entries = m_store.TopEntries(speed, *named, view.day, BoardLength);
    if (!player.empty()) {
        view.player = m_store.PlayerStanding(player, speed, *named, view.day);
    }
    return view;
}

Outcome<std::string> Service::GameLog(std::string_view game, std::int64_t nowMs) {
    std::optional<StoredGame> stored;
    // Text that cannot be an identifier leaves stored empty and gets the same refusal as an
    // unknown game.
    if (IsRandomId(game)) {
        stored = m_store.FindGame(game);
    }
    if (!stored) {
        return Refuse(Refusal::NoGame, "no such game");
    }
    // Everyone plays the same pieces all day: the day's games are shown once it is over.
    if (stored->board == Board::Today && stored->day >= DayOf(nowMs)) {
        // The board of all time has no such wait. A game of the day opens at midnight UTC, when
        // DayOf passes the day stored with it.
        return Refuse(Refusal::NotYet, "a game of the day is shown once its day is over");
    }
    return std::move(stored->log);
}

Outcome<Player> Service::NamePlayer(std::string_view player, std::string_view name, bool publish) {
    const std::string_view kept = Trimmed(name);
    if (!IsPlayerId(player)) {
        return Refuse(Refusal::BadRequest, "a player is 8 to 64 letters, digits and hyphens");
    }
    // The name is checked as it came, spaces at its ends included, though the trimmed form is what
    // gets stored. A name of spaces alone counts as empty, so it cannot be published.
    if (!NameBoxTakes("", name) || (kept.empty() && publish)) {
        return Refuse(Refusal::BadRequest,
                      "a name is up to 12 characters that the score file holds, none of them a "
                      "control character; a published name is not empty");
    }
    Player named{std::string(kept), publish};
    m_store.SetPlayer(player, named);
    // Returns the name as stored, so the caller sees the effect of the trimming.
    return named;
}

Outcome<bool> Service::ErasePlayer(std::string_view player) {
    if (!IsPlayerId(player)) {
        return Refuse(Refusal::BadRequest, "a player is 8 to 64 letters, digits and hyphens");
    }
    if (!m_store.ErasePlayer(player)) {
        return Refuse(Refusal::NoPlayer, "no such player");
    }
    // True is the only value ever returned; a player who was not there comes back as a Refused
    // instead.
    return true;
}

void Service::ForgetOldSessions(std::int64_t nowMs) {
    // The store is given a moment rather than an age: 604,800,000 ms, or seven days, before now.
    m_store.ForgetUnusedSessions(nowMs - SessionLifetimeMs);
}

} // namespace velmor::tables
