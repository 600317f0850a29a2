#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::tables {

// A Redis Cluster that did not answer: a node gone, the cluster down, or redirected too often.
class RedisError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reply of Redis's, with what it holds.
struct RedisReply {
    bool isError = false; // the text is then Redis's error
    bool isNil = false;
    long long integer = 0;
    std::string text;
    std::vector<RedisReply> elements;
};

// The few calls of a Redis Cluster that the ranks need, on hiredis, which routes nothing itself:
// each command goes to the node that serves its key's slot, as CLUSTER SLOTS tells, and follows
// the cluster's MOVED and ASK redirections. Safe to call from many threads: each node has one
// connection, used by one call at a time.
class ClusterClient {
public:
    // The nodes to ask first, HOST:PORT.
    explicit ClusterClient(std::vector<std::string> seeds);
    ~ClusterClient();
    ClusterClient(const ClusterClient&) = delete;
    ClusterClient& operator=(const ClusterClient&) = delete;

    // A command whose key is the word at keyAt; an error reply of Redis's throws RedisError.
    RedisReply Command(const std::vector<std::string>& words, std::size_t keyAt = 1);

    // For each node that serves slots, a key of its own: the cluster's nodes, one key each.
    std::vector<std::string> KeyOnEveryNode(std::string_view prefix);

    // The slot of a key: CRC16 of the key, or of its {tag} when it has one, modulo 16384.
    static int SlotOf(std::string_view key);

private:
    struct Node;
    struct Range {
        int first = 0;
        int last = 0;
        std::string node;
    };
    Node& NodeAt(const std::string& address);
    RedisReply Send(const std::string& address, const std::vector<std::string>& words, bool asking);
    // The slots' owners asked again of any node that answers.
    void Refresh();
    std::string OwnerOf(int slot);

    std::vector<std::string> m_seeds;
    std::mutex m_map;
    std::vector<Range> m_ranges;
    std::map<std::string, std::unique_ptr<Node>> m_nodes;
};

} // namespace velmor::tables
