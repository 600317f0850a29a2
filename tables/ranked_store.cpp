#include "tables/ranked_store.h"

#include "tables/service.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace velmor::tables {

namespace {

// A key on every node, there while the index is whole: a node that comes back empty, or an
// index emptied, has lost its mark.
constexpr std::string_view MarkPrefix = "velmor:whole";
// Entries written at once when the index is made again.
constexpr std::size_t Batch = 500;
// How long the watcher sleeps between its looks at the marks.
constexpr auto WatchPeriod = std::chrono::milliseconds(500);

std::string Number(std::int32_t score) {
    return std::to_string(score);
}

} // namespace

RankedStore::RankedStore(PostgresStore& record, std::vector<std::string> nodes)
    : m_record(record), m_cluster(std::move(nodes)), m_watcher([this] { Watch(); }) {
    m_record.CountRanksWith(
        [this](std::string_view player, int speed, Board board, std::string_view day,
               std::int32_t score) { return IndexedRank(player, speed, board, day, score); });
}

RankedStore::~RankedStore() {
    m_record.CountRanksWith(nullptr);
    {
        const std::lock_guard lock(m_stopLock);
        m_stopping = true;
    }
    m_stop.notify_one();
    m_watcher.join();
}

std::string RankedStore::BoardKey(int speed, Board board, std::string_view day) {
    return "velmor:board:" + std::to_string(speed) + ":" + std::string(BoardName(board)) + ":" +
           std::string(day);
}

template <typename Work> void RankedStore::Change(Work change) {
    try {
        change();
    } catch (const RedisError& error) {
        std::fprintf(stderr, "velmor-tables: the rank index is made again: %s\n", error.what());
        Unwhole();
    }
}

// The index is no longer to be trusted, here or on the other servers: the marks go, and the
// watcher makes it again.
void RankedStore::Unwhole() {
    m_whole = false;
    m_stale = true;
    try {
        for (const std::string& mark : m_cluster.KeyOnEveryNode(MarkPrefix)) {
            m_cluster.Command({"DEL", mark});
        }
    } catch (const RedisError&) {
        // A node that does not answer comes back without its mark.
    }
}

// Each best listed raised to its score, each unlisted taken off its board.
void RankedStore::SetBests(const std::vector<BoardBest>& bests) {
    for (const BoardBest& best : bests) {
        const std::string key = BoardKey(best.speed, best.board, best.day);
        if (best.listed) {
            m_cluster.Command({"ZADD", key, Number(best.score), best.player});
        } else {
            m_cluster.Command({"ZREM", key, best.player});
        }
    }
}

RecordResult RankedStore::RecordGame(const NewGame& game) {
    RecordResult result = m_record.RecordGame(game);
    const std::optional<Session> session =
        result.recording == Recording::Recorded ? m_record.FindSession(game.session) : std::nullopt;
    if (session) {
        Change([&] {
            const std::string key = BoardKey(session->speed, session->board, session->day);
            for (const BoardBest& best : m_record.PlayerBests(session->player)) {
                // Another server may have raised it since: a best only grows.
                if (best.listed && BoardKey(best.speed, best.board, best.day) == key) {
                    m_cluster.Command({"ZADD", key, "GT", Number(best.score), best.player});
                }
            }
        });
    }
    return result;
}

std::vector<BoardEntry> RankedStore::TopEntries(int speed, Board board, std::string_view day,
                                                int count) {
    if (m_whole) {
        try {
            const std::string key = BoardKey(speed, board, day);
            const RedisReply top =
                m_cluster.Command({"ZREVRANGE", key, "0", std::to_string(count - 1), "WITHSCORES"});
            std::vector<std::string> players;
            for (std::size_t i = 0; i + 1 < top.elements.size(); i += 2) {
                players.push_back(top.elements[i].text);
            }
            // Those of an equal score to the last, which the earlier of them may precede.
            if (!players.empty()) {
                const std::string& last = top.elements.back().text;
                const RedisReply tied =
                    m_cluster.Command({"ZRANGEBYSCORE", key, last, last, "LIMIT", "0", "1000"});
                for (const RedisReply& player : tied.elements) {
                    players.push_back(player.text);
                }
            }
            std::vector<BoardEntry> entries = m_record.EntriesOf(speed, board, day, players);
            entries.resize(std::min(entries.size(), static_cast<std::size_t>(count)));
            return entries;
        } catch (const RedisError&) {
            Unwhole();
        }
    }
    return m_record.TopEntries(speed, board, day, count);
}

std::optional<int> RankedStore::IndexedRank(std::string_view player, int speed, Board board,
                                            std::string_view day, std::int32_t score) {
    if (!m_whole) {
        return std::nullopt;
    }
    try {
        const std::string key = BoardKey(speed, board, day);
        // Those above the score; the player's own best among them when it is higher.
        std::string above = "(";
        above += Number(score);
        const long long higher = m_cluster.Command({"ZCOUNT", key, above, "+inf"}).integer;
        const RedisReply own = m_cluster.Command({"ZSCORE", key, std::string(player)});
        const bool ownAbove = !own.isNil && std::stoll(own.text) > score;
        return static_cast<int>(higher) - (ownAbove ? 1 : 0) + 1;
    } catch (const RedisError&) {
        Unwhole();
        return std::nullopt;
    }
}

std::optional<Standing> RankedStore::PlayerStanding(std::string_view player, int speed, Board board,
                                                    std::string_view day) {
    if (m_whole) {
        std::optional<Standing> standing = m_record.BestOf(player, speed, board, day);
        if (!standing) {
            return standing;
        }
        if (const auto rank = IndexedRank(player, speed, board, day, standing->score)) {
            standing->rank = *rank;
            return standing;
        }
    }
    return m_record.PlayerStanding(player, speed, board, day);
}

void RankedStore::SetPlayer(std::string_view id, const Player& player) {
    m_record.SetPlayer(id, player);
    Change([&] { SetBests(m_record.PlayerBests(id)); });
}

bool RankedStore::ErasePlayer(std::string_view id) {
    std::vector<BoardBest> bests = m_record.PlayerBests(id);
    const bool erased = m_record.ErasePlayer(id);
    for (BoardBest& best : bests) {
        best.listed = false;
    }
    Change([&] { SetBests(bests); });
    return erased;
}

// The operator's changes lower bests or take many players off: the index is made again.
int RankedStore::HideName(std::string_view name) {
    const int hidden = m_record.HideName(name);
    Unwhole();
    return hidden;
}

bool RankedStore::HideGame(std::string_view id) {
    const bool hidden = m_record.HideGame(id);
    Unwhole();
    return hidden;
}

bool RankedStore::Marked() {
    return std::ranges::all_of(m_cluster.KeyOnEveryNode(MarkPrefix),
                               [this](const std::string& mark) {
                                   return m_cluster.Command({"EXISTS", mark}).integer == 1;
                               });
}

// The boards emptied first, then filled from the record: a game committed before the record
// is read is in what is read, and one committed after raises its best itself. One server
// makes it at a time; false when another is at it.
bool RankedStore::Rebuild() {
    std::map<std::string, std::vector<std::string>> batches;
    const auto flush = [&](const std::string& key, std::vector<std::string>& words) {
        if (words.size() > 3) {
            m_cluster.Command(words);
        }
        words = {"ZADD", key, "GT"};
    };
    // The other servers stop trusting the index while it is made.
    const auto empty = [&](const std::vector<BoardBest>& boards) {
        for (const std::string& mark : m_cluster.KeyOnEveryNode(MarkPrefix)) {
            m_cluster.Command({"DEL", mark});
        }
        for (const BoardBest& board : boards) {
            m_cluster.Command({"DEL", BoardKey(board.speed, board.board, board.day)});
        }
    };
    const auto add = [&](const BoardBest& best) {
        if (!best.listed) {
            return;
        }
        const std::string key = BoardKey(best.speed, best.board, best.day);
        auto [place, added] = batches.try_emplace(key);
        if (added) {
            place->second = {"ZADD", key, "GT"};
        }
        place->second.push_back(Number(best.score));
        place->second.push_back(best.player);
        if (place->second.size() >= 3 + 2 * Batch) {
            flush(key, place->second);
        }
    };
    const auto finish = [&] {
        for (auto& [key, words] : batches) {
            flush(key, words);
        }
        for (const std::string& mark : m_cluster.KeyOnEveryNode(MarkPrefix)) {
            m_cluster.Command({"SET", mark, "1"});
        }
    };
    return m_record.RemakeIndex(empty, add, finish);
}

// Every half second: the index trusted while every node keeps its mark; made again when one
// has lost it or a write failed; left to the record while the cluster does not answer.
void RankedStore::Watch() {
    std::unique_lock lock(m_stopLock);
    while (!m_stop.wait_for(lock, WatchPeriod, [this] { return m_stopping; })) {
        try {
            // A write of this server's that failed has it made again, even when another
            // server has made it meanwhile: that one may have read the record before the game.
            const bool own = m_stale.exchange(false);
            bool whole = !own && Marked();
            if (!whole) {
                m_whole = false;
                whole = Rebuild();
                if (!whole && own) {
                    m_stale = true;
                }
            }
            m_whole = whole && !m_stale;
        } catch (const std::exception&) {
            // The cluster or the record does not answer: the next look tries again.
            m_whole = false;
            m_stale = true;
        }
    }
}

} // namespace velmor::tables
