#include "run/game_log.h"

#include "core/game.h"
#include "core/game_host.h"
#include "core/quiet_host.h"
#include "core/random_source.h"
#include "texts/texts.h"

#include <array>
#include <utility>

namespace velmor {

namespace {

constexpr std::string_view Magic = "VLOG";
// The key sits in the low bits of its tick gap.
constexpr int KeyBits = 2;
constexpr std::uint64_t KeyMask = (1U << KeyBits) - 1;

void PutNumber(std::string& bytes, std::uint64_t value) {
    while (value >= 0x80) {
        bytes.push_back(static_cast<char>(0x80 | (value & 0x7F)));
        value >>= 7;
    }
    bytes.push_back(static_cast<char>(value));
}

// Takes the log's fields from the front of its bytes, remembering the first fault.
class LogReader {
public:
    explicit LogReader(std::string_view bytes) : m_bytes(bytes) {}

    std::optional<GameLogFault> fault() const { return m_fault; }
    std::size_t left() const { return m_bytes.size(); }
    void refuse(GameLogFault fault) {
        if (!m_fault) {
            m_fault = fault;
        }
    }

    int byte() {
        if (m_fault || m_bytes.empty()) {
            refuse(GameLogFault::Truncated);
            return 0;
        }
        const auto value = static_cast<unsigned char>(m_bytes.front());
        m_bytes.remove_prefix(1);
        return value;
    }

    // Seven bits a byte, the lowest first, each byte but the last with its top bit set. Only the
    // shortest writing of a number is one, so that a log has one writing only.
    std::uint64_t number() {
        std::uint64_t value = 0;
        for (int shift = 0; !m_fault; shift += 7) {
            const auto part = static_cast<std::uint64_t>(byte());
            const bool last = (part & 0x80) == 0;
            // The tenth byte holds the 64th bit alone; a last byte of 0 would only pad.
            if ((shift == 63 && part > 1) || (last && part == 0 && shift > 0)) {
                refuse(GameLogFault::Malformed);
            } else if (!m_fault) {
                value |= (part & 0x7F) << shift;
                if (last) {
                    return value;
                }
            }
        }
        return 0;
    }

    bool takes(std::string_view expected) {
        if (!m_bytes.starts_with(expected)) {
            return false;
        }
        m_bytes.remove_prefix(expected.size());
        return true;
    }

private:
    std::string_view m_bytes;
    std::optional<GameLogFault> m_fault;
};

// Adds a gap of ticks to a game's count, refusing a game longer than any can be.
std::uint32_t TicksAfter(LogReader& reader, std::uint32_t tick, std::uint64_t gap) {
    if (gap > LongestGameTicks - tick) {
        reader.refuse(GameLogFault::TooLong);
        return tick;
    }
    return tick + static_cast<std::uint32_t>(gap);
}

// The head: what the bytes are and which rules play them, then the speed and the seed.
void ReadHead(LogReader& reader, GameLog& log) {
    if (!reader.takes(Magic)) {
        reader.refuse(GameLogFault::NotAGameLog);
        return;
    }
    if (reader.byte() != GameLogFormat) {
        reader.refuse(GameLogFault::UnknownFormat);
    }
    if (reader.byte() != GameRulesVersion) {
        reader.refuse(GameLogFault::UnknownRules);
    }
    log.Speed = reader.byte();
    if (log.Speed < 1 || log.Speed > 3) {
        reader.refuse(GameLogFault::UnknownSpeed);
    }
    log.Seed = reader.number();
}

// Every key takes a byte at least, so a count larger than the bytes left is no log's.
void ReadKeys(LogReader& reader, GameLog& log) {
    const std::uint64_t count = reader.number();
    if (count > reader.left()) {
        reader.refuse(GameLogFault::Truncated);
        return;
    }
    log.Keys.reserve(static_cast<std::size_t>(count));
    std::uint32_t tick = 0;
    for (std::uint64_t k = 0; k < count && !reader.fault(); ++k) {
        const std::uint64_t entry = reader.number();
        tick = TicksAfter(reader, tick, entry >> KeyBits);
        log.Keys.push_back({tick, static_cast<LoggedKey>(entry & KeyMask)});
    }
}

// Runs gravity ticks until the game has had `tick` of them or is lost; true while it is not.
bool TickUntil(GameLogReplay& replay, QuietGameHost& host, RandomSource& random,
               std::uint32_t tick) {
    while (replay.Ticks < tick && !host.Lost) {
        GravityTick(replay.Final, host, random);
        ++replay.Ticks;
    }
    return !host.Lost;
}

std::optional<GameLogFault> Replay(GameLogReplay& replay) {
    const GameLog& log = replay.Log;
    QuietGameHost host;
    SeededRandom random(log.Seed);
    replay.Final.TickInterval = TickIntervals[static_cast<std::size_t>(log.Speed)];
    StartGame(replay.Final, host, random);
    for (const KeyPress& press : log.Keys) {
        if (!TickUntil(replay, host, random, press.Tick)) {
            return GameLogFault::KeysAfterLoss;
        }
        KeyDown(replay.Final, host, VirtualKeyOf(press.Key));
    }
    TickUntil(replay, host, random, log.LossTick);
    if (!host.Lost) {
        return GameLogFault::NoLoss;
    }
    if (replay.Ticks < log.LossTick) {
        return GameLogFault::LostEarlier;
    }
    if (replay.Final.Score != log.Score) {
        return GameLogFault::WrongScore;
    }
    return std::nullopt;
}

} // namespace

std::optional<LoggedKey> LoggedKeyOf(int virtualKey) {
    if (virtualKey < VK_LEFT || virtualKey > VK_DOWN) {
        return std::nullopt;
    }
    return static_cast<LoggedKey>(virtualKey - VK_LEFT);
}

int VirtualKeyOf(LoggedKey key) {
    return VK_LEFT + static_cast<int>(key);
}

const char* GameLogFaultText(GameLogFault fault) {
    static constexpr std::array Texts{
        text::game_log::TooLarge,     text::game_log::NotAGameLog,  text::game_log::UnknownFormat,
        text::game_log::UnknownRules, text::game_log::UnknownSpeed, text::game_log::Truncated,
        text::game_log::Malformed,    text::game_log::TooLong,      text::game_log::KeysAfterLoss,
        text::game_log::LostEarlier,  text::game_log::NoLoss,       text::game_log::WrongScore,
    };
    return Texts.at(static_cast<std::size_t>(fault));
}

std::string EncodeGameLog(const GameLog& log) {
    std::string bytes(Magic);
    bytes.push_back(static_cast<char>(GameLogFormat));
    bytes.push_back(static_cast<char>(GameRulesVersion));
    bytes.push_back(static_cast<char>(log.Speed));
    PutNumber(bytes, log.Seed);
    PutNumber(bytes, log.Keys.size());
    std::uint32_t tick = 0;
    for (const KeyPress& press : log.Keys) {
        const std::uint64_t gap = press.Tick - tick;
        PutNumber(bytes, gap << KeyBits | static_cast<std::uint64_t>(press.Key));
        tick = press.Tick;
    }
    PutNumber(bytes, log.LossTick - tick);
    PutNumber(bytes, static_cast<std::uint32_t>(log.Score));
    return bytes;
}

DecodedGameLog DecodeGameLog(std::string_view bytes) {
    DecodedGameLog decoded;
    if (bytes.size() > LargestGameLog) {
        decoded.Fault = GameLogFault::TooLarge;
        return decoded;
    }
    LogReader reader(bytes);
    GameLog& log = decoded.Log;
    ReadHead(reader, log);
    ReadKeys(reader, log);
    log.LossTick = TicksAfter(reader, log.Keys.empty() ? 0 : log.Keys.back().Tick, reader.number());
    const std::uint64_t score = reader.number();
    if (score > static_cast<std::uint64_t>(INT32_MAX)) {
        reader.refuse(GameLogFault::Malformed);
    }
    log.Score = static_cast<std::int32_t>(score);
    if (reader.left() > 0) {
        reader.refuse(GameLogFault::Malformed);
    }
    decoded.Fault = reader.fault();
    return decoded;
}

GameLogReplay ReplayGameLog(std::string_view bytes) {
    GameLogReplay replay;
    DecodedGameLog decoded = DecodeGameLog(bytes);
    replay.Log = std::move(decoded.Log);
    replay.Fault = decoded.Fault ? decoded.Fault : Replay(replay);
    return replay;
}

} // namespace velmor
