#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmor::tables {

// How many requests a second one address, or one player, may make, and how many at once.
struct RateLimit {
    double perSecond = 0;
    double burst = 0;
};

// The server's settings: the configuration file's, then the command line's over them.
struct Config {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::filesystem::path database; // the SQLite file
    std::string postgres;           // or a PostgreSQL database's address, postgresql://...
    // The nodes of a Redis Cluster that keeps the ranks beside PostgreSQL, HOST:PORT each.
    std::vector<std::string> ranks;
    // The pages whose scripts may call the server (their origins, as https://host).
    std::vector<std::string> origins;
    // The reverse proxies in front of the server, by their addresses: a request one of them
    // passes on counts against the address it names in X-Forwarded-For.
    std::vector<std::string> proxies;
    std::string dailySecret;
    // Connections served at once; each keeps a thread while it is open.
    int threads = 128;
    RateLimit perAddress{50, 200};
    RateLimit perPlayer{2, 20};
    bool paceChecked = true;
};

// What the command line asks: to serve, or an operator's change to the tables.
struct Command {
    enum class Kind { Serve, HideName, HideGame, Help, Version };
    Kind kind = Kind::Serve;
    std::string subject; // the name or the game to hide
    Config config;
};

// The settings of a configuration file's text, lines `key = value` with `#` comments; throws
// std::invalid_argument naming the line it cannot read.
void ReadConfigText(std::string_view text, Config& config);

// The command line, and the configuration file it names; throws std::invalid_argument with
// what is wrong.
Command ParseCommandLine(const std::vector<std::string>& arguments);

extern const char* const Usage;

} // namespace velmor::tables
