/*
 * Keeps a map from slot ranges to node addresses and runs each command on the node the map gives.
 * Command finds the address through OwnerOf, which loads the map on first use, and Send runs the
 * words on that node's connection. A lost node or a MOVED reply makes Refresh replace the whole
 * map before another try. One mutex, m_map, guards the ranges and the table of nodes, and each
 * Node has its own for its connection; m_map is released before a node is spoken to, so a slow
 * node does not block lookups.
 */
#include "tables/redis_cluster.h"

#include <hiredis/hiredis.h>

#include <sys/time.h>

#include <set>

namespace velmor::tables {

namespace {

constexpr int Slots = 16384;
constexpr int Redirections = 5;

RedisReply Converted(const redisReply& reply) {
    RedisReply converted;
    converted.isNil = reply.type == REDIS_REPLY_NIL;
    converted.integer = reply.integer;
    if (reply.str != nullptr) {
        // Copied by length, so a value with zero bytes in it stays whole.
        converted.text.assign(reply.str, reply.len);
    }
    for (std::size_t i = 0; i < reply.elements; ++i) {
        converted.elements.push_back(Converted(*reply.element[i]));
    }
    return converted;
}

// CRC16 as the cluster hashes keys (XMODEM: polynomial 0x1021, starting from 0).
std::uint16_t Crc16(std::string_view bytes) {
    std::uint16_t crc = 0;
    for (const char byte : bytes) {
        // Through unsigned char first: a byte above 0x7F would otherwise be sign-extended and
        // upset the high bits.
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(byte) << 8U);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x8000U) != 0 ? static_cast<std::uint16_t>((crc << 1U) ^ 0x1021U)
                                       : static_cast<std::uint16_t>(crc << 1U);
        }
    }
    return crc;
}

// "MOVED 3999 127.0.0.1:6381" or "ASK ...": the node named last.
std::string RedirectedTo(const std::string& error) {
    return error.substr(error.rfind(' ') + 1);
}

} // namespace

// One connection to a node, made again after a failure.
struct ClusterClient::Node {
    std::string host;
    int port = 0;
    std::mutex use;
    redisContext* context = nullptr;

    Node() = default;
    ~Node() { Drop(); }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    Node(Node&&) = delete;
    Node& operator=(Node&&) = delete;
    void Drop() {
        if (context != nullptr) {
            redisFree(context);
            context = nullptr;
        }
    }
    // The command's reply; RedisError when the node cannot be reached.
    RedisReply Run(const std::vector<std::string>& words) {
        if (context == nullptr) {
            // 300 ms to connect, then 1 second for each command. The caller holds the node's lock
            // meanwhile, so these bound how long one call keeps the others waiting.
            context = redisConnectWithTimeout(host.c_str(), port, timeval{0, 300'000});
            if (context == nullptr || context->err != 0) {
                Drop();
                throw RedisError("no answer from " + host + ":" + std::to_string(port));
            }
            redisSetTimeout(context, timeval{1, 0});
        }
        std::vector<const char*> argv;
        std::vector<std::size_t> lengths;
        for (const std::string& word : words) {
            argv.push_back(word.data());
            lengths.push_back(word.size());
        }
        auto* reply = static_cast<redisReply*>(
            redisCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data()));
        if (reply == nullptr) {
            // hiredis cannot use a context again after an error, so the next Run connects anew.
            // The node may have run the command before its reply was lost: RedisError does not
            // mean that nothing changed.
            Drop();
            throw RedisError("no answer from " + host + ":" + std::to_string(port));
        }
        RedisReply converted = Converted(*reply);
        // Converted leaves isError false, so it is set here, for the outermost reply only.
        converted.isError = reply->type == REDIS_REPLY_ERROR;
        freeReplyObject(reply);
        return converted;
    }
};

ClusterClient::ClusterClient(std::vector<std::string> seeds) : m_seeds(std::move(seeds)) {}

ClusterClient::~ClusterClient() = default;

int ClusterClient::SlotOf(std::string_view key) {
    const auto open = key.find('{');
    if (open != std::string_view::npos) {
        const auto close = key.find('}', open + 1);
        // Only the first '{' and the first '}' after it count, and an empty tag is ignored, as the
        // cluster does: "a{7}b" hashes "7", but "a{}b" hashes whole. The key "123456789" has CRC
        // 0x31C3, or 12739, which is also its slot, being under 16384.
        if (close != std::string_view::npos && close > open + 1) {
            key = key.substr(open + 1, close - open - 1);
        }
    }
    return Crc16(key) % Slots;
}

ClusterClient::Node& ClusterClient::NodeAt(const std::string& address) {
    // The lock covers the table only. The reference outlives it because nodes are held by pointer
    // and are not erased while the client lives.
    const std::lock_guard lock(m_map);
    auto& node = m_nodes[address];
    if (!node) {
        node = std::make_unique<Node>();
        // The last colon, so that a host with colons of its own is split before its port.
        const auto colon = address.rfind(':');
        node->host = address.substr(0, colon);
        node->port = std::stoi(address.substr(colon + 1));
    }
    return *node;
}

RedisReply ClusterClient::Send(const std::string& address, const std::vector<std::string>& words,
                               bool asking) {
    Node& node = NodeAt(address);
    // Held over both commands: ASKING holds for the next command on the connection, and another
    // thread's command between them would use it up.
    const std::lock_guard lock(node.use);
    if (asking) {
        node.Run({"ASKING"});
    }
    return node.Run(words);
}

void ClusterClient::Refresh() {
    // Addresses are copied out first because Send locks m_map through NodeAt; calling it with the
    // mutex held would deadlock. The seeds come first, then the nodes of the last map, which may
    // answer when no seed does.
    std::vector<std::string> known = m_seeds;
    {
        const std::lock_guard lock(m_map);
        for (const Range& range : m_ranges) {
            known.push_back(range.node);
        }
    }
    for (const std::string& address : known) {
        try {
            const RedisReply slots = Send(address, {"CLUSTER", "SLOTS"}, false);
            std::vector<Range> ranges;
            for (const RedisReply& range : slots.elements) {
                // A range is its first slot, its last slot, then its nodes with the master first;
                // the replicas after it are not used.
                if (range.elements.size() >= 3 && range.elements[2].elements.size() >= 2) {
                    const auto& master = range.elements[2].elements;
                    ranges.push_back({static_cast<int>(range.elements[0].integer),
                                      static_cast<int>(range.elements[1].integer),
                                      master[0].text + ":" + std::to_string(master[1].integer)});
                }
            }
            // An error reply has no elements, so it ends up here as an empty list and the next
            // node is asked, leaving the old map in place.
            if (!ranges.empty()) {
                const std::lock_guard lock(m_map);
                m_ranges = std::move(ranges);
                return;
            }
        } catch (const RedisError&) {
            // The next node known may answer.
        }
    }
    throw RedisError("no node of the cluster answers");
}

std::string ClusterClient::OwnerOf(int slot) {
    // The constructor contacts no node, so the first call finds the map empty and the second round
    // searches what Refresh brought. Ranges include both ends.
    for (int round = 0; round < 2; ++round) {
        {
            const std::lock_guard lock(m_map);
            for (const Range& range : m_ranges) {
                if (slot >= range.first && slot <= range.last) {
                    return range.node;
                }
            }
        }
        Refresh();
    }
    throw RedisError("no node serves slot " + std::to_string(slot));
}

RedisReply ClusterClient::Command(const std::vector<std::string>& words, std::size_t keyAt) {
    std::string address = OwnerOf(SlotOf(words.at(keyAt)));
    bool asking = false;
    for (int redirection = 0; redirection < Redirections; ++redirection) {
        RedisReply reply;
        try {
            reply = Send(address, words, asking);
        } catch (const RedisError&) {
            // The node is gone: another may have taken its slots.
            Refresh();
            const std::string owner = OwnerOf(SlotOf(words.at(keyAt)));
            // The map still names the node that failed, so trying again would meet the same
            // failure; the caller gets the first error instead.
            if (owner == address) {
                throw;
            }
            address = owner;
            continue;
        }
        if (!reply.isError) {
            return reply;
        }
        // ASK concerns this one try while a slot is moving, so the map stays as it is; MOVED is
        // lasting and makes it stale. Other errors come from the command itself and are not
        // retried.
        asking = reply.text.starts_with("ASK ");
        if (!asking && !reply.text.starts_with("MOVED ")) {
            throw RedisError(reply.text);
        }
        if (!asking) {
            Refresh();
        }
        address = RedirectedTo(reply.text);
    }
    throw RedisError("redirected too often: " + words.front());
}

std::vector<std::string> ClusterClient::KeyOnEveryNode(std::string_view prefix) {
    // Asked afresh, since a map from before a failover could leave out a node now serving slots.
    Refresh();
    std::vector<Range> ranges;
    {
        const std::lock_guard lock(m_map);
        ranges = m_ranges;
    }
    std::map<std::string, std::string> keys;
    // A set, because one node may serve several ranges but needs one key.
    std::set<std::string> nodes;
    for (const Range& range : ranges) {
        nodes.insert(range.node);
    }
    // Tries the tags 0, 1, 2 and on, keeping for each node the first key whose slot it serves. The
    // braces make the tag alone decide the slot, so the prefix does not matter to it. The bound
    // ends the search if some node is never hit, and the result is then shorter than the list of
    // nodes.
    for (int tag = 0; keys.size() < nodes.size() && tag < 100'000; ++tag) {
        std::string key = std::string(prefix) + "{" + std::to_string(tag) + "}";
        const int slot = SlotOf(key);
        for (const Range& range : ranges) {
            if (slot >= range.first && slot <= range.last) {
                keys.try_emplace(range.node, std::move(key));
                break;
            }
        }
    }
    std::vector<std::string> each;
    each.reserve(keys.size());
    for (auto& [node, key] : keys) {
        each.push_back(std::move(key));
    }
    return each;
}

} // namespace velmor::tables
