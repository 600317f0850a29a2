/*
 * Starts programs with posix_spawnp and waits for their end. The ServerProcess constructor writes
 * the configuration, starts the server with its output on a pipe and returns only when the port
 * has been read from it, so a caller can connect at once. The destructor goes through stop, which
 * leaves nothing to do a second time.
 */
#include "tests/tables/server_process.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <fstream>
#include <stdexcept>

namespace velmor::tables {

namespace {

// The port from the line the server prints once it listens, waited for 20 s at most.
int ReadPort(int fd) {
    std::string line;
    pollfd readable{fd, POLLIN, 0};
    for (int round = 0; round < 200 && line.find('\n') == std::string::npos; ++round) {
        if (poll(&readable, 1, 100) > 0) {
            std::array<char, 256> chunk{};
            const auto got = read(fd, chunk.data(), chunk.size());
            if (got <= 0) {
                break;
            }
            line.append(chunk.data(), static_cast<std::size_t>(got));
        }
    }
    const auto colon = line.rfind(':');
    // Without the newline the port may be cut short, as ":41" of ":41873".
    if (line.find('\n') == std::string::npos || colon == std::string::npos) {
        throw std::runtime_error("the server did not start: " + line);
    }
    return std::stoi(line.substr(colon + 1));
}

// The pointers lead into the command's own strings, which must stay unchanged and alive until the
// spawn; the null ends the list.
std::vector<char*> Words(std::vector<std::string>& command) {
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (std::string& word : command) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return argv;
}

} // namespace

int RunToEnd(std::vector<std::string> command) {
    std::vector<char*> argv = Words(command);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ServerProcess::ServerProcess(const std::filesystem::path& folder, const std::string& configuration,
                             std::vector<std::string> command, const std::string& database,
                             int port) {
    std::ofstream(folder / "tables.conf") << configuration;
    // With port 0 the system picks a free one, which only the server's printed line tells.
    command.insert(command.end(),
                   {"--config", (folder / "tables.conf").string(), "--listen",
                    "127.0.0.1:" + std::to_string(port), "--database",
                    database.empty() ? "sqlite:" + (folder / "tables.db").string() : database});
    std::vector<char*> argv = Words(command);
    std::array<int, 2> out{};
    if (pipe(out.data()) != 0) {
        throw std::runtime_error("no pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int spawned = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this end, a server that died early would give no end of file, and
    // ReadPort would wait out its 20 s.
    close(out[1]);
    try {
        if (spawned != 0) {
            throw std::runtime_error("cannot start " + command.front());
        }
        m_port = ReadPort(out[0]);
    } catch (...) {
        close(out[0]);
        // A constructor that throws gets no destructor call, so the child is killed and reaped
        // here. Without a child there is no pid to signal.
        if (spawned == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        throw;
    }
    close(out[0]);
}

int ServerProcess::stop() {
    // Guards the second call, usually the destructor's: kill with pid 0 would signal the test's
    // own process group.
    if (m_pid == 0) {
        return -1;
    }
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ServerProcess::~ServerProcess() {
    stop();
}

} // namespace velmor::tables
