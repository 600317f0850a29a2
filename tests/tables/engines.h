#pragma once

#include "tests/tables/scratch_folder.h"

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmor::tables {

// A free TCP port on loopback, as the system gives one for port 0; with a cluster bus beside it
// (a Redis node's port plus 10000), both free.
int FreePort(bool withBus = false);

// What a command prints, its errors included.
std::string Output(std::vector<std::string> command);

// Runs a command as an unprivileged user when this runs as root: the database engines refuse
// root, and a test has no need of it. The user is nobody.
std::vector<std::string> Unprivileged(std::vector<std::string> command);
// Hands a folder to that user.
void GiveToUnprivileged(const std::filesystem::path& folder);

// A child process, with its output in a file, stopped by a signal of the caller's choosing.
class Child {
public:
    Child() = default;
    Child(std::vector<std::string> command, const std::filesystem::path& output);
    ~Child();
    Child(Child&& other) noexcept;
    Child& operator=(Child&& other) noexcept;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return m_pid; }
    bool running() const { return m_pid > 0; }
    // Sends the signal and waits for the process to end.
    void Stop(int signal);
    // Waits for the process to end of itself: its exit status, or -1.
    int Wait();

private:
    pid_t m_pid = 0;
};

// PostgreSQL 15 of Debian's packages: a cluster made by initdb in a scratch folder, served on a
// free loopback port by an unprivileged user until this ends.
class Postgres {
public:
    Postgres();
    ~Postgres();
    Postgres(const Postgres&) = delete;
    Postgres& operator=(const Postgres&) = delete;

    // The first database's address, as --database takes it.
    std::string Url() const;
    // A new empty database, and its address.
    std::string NewDatabase();
    // A statement run on the database of that address, as the test's own fault or setting.
    static void Run(const std::string& database, const std::string& sql);
    // What a query of the database of that address gives, a line a row, fields apart by '|'.
    static std::string Query(const std::string& database, const std::string& sql);
    // A fast shutdown, and the server started again on the same port with the same data.
    void Stop();
    void Start();

private:
    ScratchFolder m_folder;
    int m_port = 0;
    int m_databases = 0;
    Child m_server;
};

// A Redis 7 Cluster of three masters, each node in a folder of its own, each on a free loopback
// port, run by an unprivileged user. A node killed comes back empty: the nodes keep nothing on
// the disk but the cluster's own configuration.
class RedisCluster {
public:
    static constexpr int Nodes = 3;
    RedisCluster();
    ~RedisCluster();
    RedisCluster(const RedisCluster&) = delete;
    RedisCluster& operator=(const RedisCluster&) = delete;

    // The nodes' addresses, as --ranks takes them.
    std::string Url() const;
    int port(int node) const { return m_ports.at(static_cast<std::size_t>(node)); }
    void Kill(int node);
    // The node started again, empty, and waited for until the cluster is whole.
    void Start(int node);
    // Whether every slot is served, as the node asked sees it.
    bool Whole(int node) const;
    // Every node emptied.
    void Flush() const;
    // What redis-cli prints for a command of the cluster's, following its redirections.
    std::string Ask(const std::vector<std::string>& command) const;

private:
    void Launch(int node);
    void WaitWhole() const;

    ScratchFolder m_folder;
    std::vector<int> m_ports;
    std::vector<Child> m_nodes;
};

} // namespace velmor::tables
