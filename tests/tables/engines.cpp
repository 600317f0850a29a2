/*
 * Runs real PostgreSQL and Redis Cluster servers on loopback for tests and drives them through
 * their own command-line tools. Child owns one process and ends it on destruction, while Output
 * runs a command to its end and returns what it printed. Each server gets a port from FreePort and
 * keeps its files in its owner's folder; under root that folder is first given to nobody, since
 * the servers run as that account. Starting a server also waits until it answers, so callers can
 * use it as soon as the constructor or Start returns.
 */
#include "tests/tables/engines.h"

#include "tests/tables/server_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <utility>

namespace velmor::tables {

namespace {

const char* const PostgresBin = "/usr/lib/postgresql/15/bin/";
// A Redis Cluster node listens for the other nodes on its client port plus 10000 by default, so a
// node on 7000 also needs 17000.
constexpr int BusOffset = 10000;

// Whether a port on loopback can be bound now.
sockaddr* Address(sockaddr_in& address) {
    return static_cast<sockaddr*>(static_cast<void*>(&address));
}

bool Bindable(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool bound = bind(fd, Address(address), sizeof address) == 0;
    close(fd);
    return bound;
}

// Binding to port 0, which the zeroed address holds, makes the system choose a free port;
// getsockname then reads back which one.
int AnyFreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd, Address(address), size) != 0 || getsockname(fd, Address(address), &size) != 0) {
        close(fd);
        throw std::runtime_error("no free port");
    }
    close(fd);
    return ntohs(address.sin_port);
}

} // namespace

// Returns standard output and error mixed, and an empty string if the pipe or the start fails. The
// exit status is dropped, so callers judge by the text. The command is taken by value because argv
// points into its strings, which must live until the spawn.
std::string Output(std::vector<std::string> command) {
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (std::string& word : command) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::array<int, 2> out{};
    if (pipe(out.data()) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its own writing end, or the read below would never see the end of the
    // output.
    close(out[1]);
    std::string text;
    std::array<char, 512> chunk{};
    // Reads to the end before waiting for the process: one that prints more than the pipe holds
    // would otherwise block, and the wait with it.
    for (ssize_t got = 0; spawned == 0 && (got = read(out[0], chunk.data(), chunk.size())) > 0;) {
        text.append(chunk.data(), static_cast<std::size_t>(got));
    }
    close(out[0]);
    if (spawned == 0) {
        waitpid(pid, nullptr, 0);
    }
    return text;
}

namespace {

// Waits up to 30 s for a condition, checking it ten times a second.
template <typename Condition> void WaitFor(const char* what, Condition condition) {
    for (int round = 0; round < 300; ++round) {
        if (condition()) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    throw std::runtime_error(std::string("timed out waiting for ") + what);
}

// Child::Wait gives -1 for a process ended by a signal, so that counts as a failure here too.
void Require(int status, const char* what) {
    if (status != 0) {
        throw std::runtime_error(std::string(what) + " failed");
    }
}

} // namespace

int FreePort(bool withBus) {
    for (int tries = 0; tries < 100; ++tries) {
        const int port = AnyFreePort();
        // With a bus, port 60000 is passed over because 70000 is above the last port, 65535; port
        // 40000 is taken if 50000 can be bound too.
        if (!withBus || (port + BusOffset < 65536 && Bindable(port + BusOffset))) {
            return port;
        }
    }
    throw std::runtime_error("no free port with a free bus port");
}

// PostgreSQL refuses to run as root. setpriv replaces itself with the command, so the process id
// stays the same and the signals Child sends reach the server itself.
std::vector<std::string> Unprivileged(std::vector<std::string> command) {
    if (geteuid() == 0) {
        command.insert(command.begin(),
                       {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"});
    }
    return command;
}

// Changes the owner of the folder alone, not of what is in it, so it has to come before the
// server's first file there.
void GiveToUnprivileged(const std::filesystem::path& folder) {
    if (geteuid() != 0) {
        return;
    }
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr || chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
        throw std::runtime_error("cannot give " + folder.string() + " to nobody");
    }
}

Child::Child(std::vector<std::string> command, const std::filesystem::path& output) {
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (std::string& word : command) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in order: the log becomes standard output first, then standard error is made
    // a copy of it. Appending keeps the earlier log when a server is started again.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawned = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        m_pid = 0;
        throw std::runtime_error("cannot start " + command.front());
    }
}

Child::~Child() {
    Stop(SIGKILL);
}

Child::Child(Child&& other) noexcept : m_pid(std::exchange(other.m_pid, 0)) {}

// The process held so far is killed before the new one is taken over. In an assignment such as
// m_server = Child(...) the new process is already running by then, so a server must be stopped
// before another is started on its port.
Child& Child::operator=(Child&& other) noexcept {
    if (this != &other) {
        Stop(SIGKILL);
        m_pid = std::exchange(other.m_pid, 0);
    }
    return *this;
}

// The check matters because kill with a process id of 0 would signal the caller's whole process
// group. Waiting reaps the process, and setting 0 makes a second Stop, or the destructor after it,
// do nothing.
void Child::Stop(int signal) {
    if (m_pid > 0) {
        kill(m_pid, signal);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }
}

// Gives the exit status, or -1 if there was no process or a signal ended it. The id is cleared
// because the system may reuse it once the process is reaped.
int Child::Wait() {
    int status = 0;
    const bool ended = m_pid > 0 && waitpid(m_pid, &status, 0) == m_pid;
    m_pid = 0;
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Postgres::Postgres() : m_port(FreePort()) {
    // initdb runs as nobody under root and creates data in this folder, so the folder must change
    // hands first.
    GiveToUnprivileged(m_folder.path());
    // The cluster is made without flushing; the server it serves flushes every commit.
    Require(Child(Unprivileged({std::string(PostgresBin) + "initdb", "--no-sync", "-A", "trust",
                                "-U", "velmor", "-E", "UTF8", "--locale=C", "-D",
                                (m_folder.path() / "data").string()}),
                  m_folder.path() / "initdb.log")
                .Wait(),
            "initdb");
    Start();
    Require(RunToEnd({"createdb", "-h", "127.0.0.1", "-p", std::to_string(m_port), "-U", "velmor",
                      "velmor"}),
            "createdb");
}

Postgres::~Postgres() {
    // SIGQUIT makes PostgreSQL quit at once without a clean shutdown.
    m_server.Stop(SIGQUIT);
}

std::string Postgres::Url() const {
    return "postgresql://velmor@127.0.0.1:" + std::to_string(m_port) + "/velmor";
}

std::string Postgres::NewDatabase() {
    const std::string name = "velmor" + std::to_string(++m_databases);
    Require(RunToEnd({"createdb", "-h", "127.0.0.1", "-p", std::to_string(m_port), "-U", "velmor",
                      name}),
            "createdb");
    return "postgresql://velmor@127.0.0.1:" + std::to_string(m_port) + "/" + name;
}

// A failing statement makes psql end with a nonzero status, which Require turns into an exception;
// Query does not throw but returns the error text.
void Postgres::Run(const std::string& database, const std::string& sql) {
    Require(RunToEnd({"psql", "-q", "-v", "ON_ERROR_STOP=1", "-d", database, "-c", sql}), "psql");
}

std::string Postgres::Query(const std::string& database, const std::string& sql) {
    // Rows come bare, without headings or padding, and each ends in a newline: select 1 gives 1
    // and a newline.
    return Output({"psql", "-tA", "-d", database, "-c", sql});
}

void Postgres::Stop() {
    // SIGINT is PostgreSQL's fast shutdown: it drops its clients and closes the data properly.
    // Start then reopens the same data on the same port, so earlier addresses stay good.
    m_server.Stop(SIGINT);
}

void Postgres::Start() {
    const std::string data = (m_folder.path() / "data").string();
    m_server = Child(Unprivileged({std::string(PostgresBin) + "postgres", "-D", data, "-p",
                                   std::to_string(m_port), "-k", data, "-c",
                                   "listen_addresses=127.0.0.1", "-c", "max_connections=300"}),
                     m_folder.path() / "postgres.log");
    WaitFor("PostgreSQL", [&] {
        return RunToEnd({std::string(PostgresBin) + "pg_isready", "-q", "-h", "127.0.0.1", "-p",
                         std::to_string(m_port)}) == 0;
    });
}

RedisCluster::RedisCluster() : m_nodes(Nodes) {
    GiveToUnprivileged(m_folder.path());
    std::vector<std::string> create{"redis-cli", "--cluster", "create"};
    for (int node = 0; node < Nodes; ++node) {
        m_ports.push_back(FreePort(true));
        const auto folder = m_folder.path() / ("node" + std::to_string(node));
        std::filesystem::create_directory(folder);
        // The new folder belongs to whoever runs the test, so under root it has to be given away
        // as its parent was.
        GiveToUnprivileged(folder);
        Launch(node);
        create.push_back("127.0.0.1:" + std::to_string(port(node)));
    }
    // With no replicas every node is a master with its own share of the slots, and --cluster-yes
    // accepts the proposed layout without a prompt.
    create.insert(create.end(), {"--cluster-replicas", "0", "--cluster-yes"});
    for (int node = 0; node < Nodes; ++node) {
        WaitFor("a Redis node", [&] {
            return Output({"redis-cli", "-p", std::to_string(port(node)), "ping"}) == "PONG\n";
        });
    }
    Require(Child(create, m_folder.path() / "create.log").Wait(), "redis-cli --cluster create");
    // The nodes may learn of the finished cluster at different moments, so each is asked.
    WaitWhole();
}

RedisCluster::~RedisCluster() = default;

std::string RedisCluster::Url() const {
    std::string url = "redis://";
    for (int node = 0; node < Nodes; ++node) {
        url += (node > 0 ? ",127.0.0.1:" : "127.0.0.1:") + std::to_string(port(node));
    }
    return url;
}

void RedisCluster::Kill(int node) {
    m_nodes.at(static_cast<std::size_t>(node)).Stop(SIGKILL);
}

void RedisCluster::Start(int node) {
    // The node comes back on its old port and folder, where nodes.conf still holds its identity
    // and slots. Its keys are gone, since Launch turns off both kinds of saving.
    Launch(node);
    WaitWhole();
}

bool RedisCluster::Whole(int node) const {
    // A node that is down yields only an error text, which lacks the state line and so counts as
    // not whole.
    return Output({"redis-cli", "-p", std::to_string(port(node)), "cluster", "info"})
               .find("cluster_state:ok") != std::string::npos;
}

// flushall empties only the node it is sent to, so each is asked in turn.
void RedisCluster::Flush() const {
    for (int node = 0; node < Nodes; ++node) {
        Output({"redis-cli", "-p", std::to_string(port(node)), "flushall"});
    }
}

std::string RedisCluster::Ask(const std::vector<std::string>& command) const {
    // With -c redis-cli follows a redirection to the node that owns the key, so asking the first
    // node is enough as long as it runs.
    std::vector<std::string> words{"redis-cli", "-c", "-p", std::to_string(port(0))};
    words.insert(words.end(), command.begin(), command.end());
    return Output(words);
}

// A lost node is seen as failed within 2 s, and the others go on serving their own slots.
void RedisCluster::Launch(int node) {
    const auto folder = m_folder.path() / ("node" + std::to_string(node));
    m_nodes.at(static_cast<std::size_t>(node)) = Child(
        Unprivileged({"redis-server", "--port", std::to_string(port(node)), "--bind", "127.0.0.1",
                      "--dir", folder.string(), "--cluster-enabled", "yes", "--cluster-config-file",
                      "nodes.conf", "--cluster-node-timeout", "2000",
                      "--cluster-require-full-coverage", "no", "--save", "", "--appendonly", "no"}),
        folder / "redis.log");
}

void RedisCluster::WaitWhole() const {
    WaitFor("the Redis Cluster", [&] {
        for (int node = 0; node < Nodes; ++node) {
            if (!Whole(node)) {
                return false;
            }
        }
        return true;
    });
}

} // namespace velmor::tables
