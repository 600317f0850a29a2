#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmor::tables {

// velmor-tables started on a free loopback port with its database and configuration in a folder
// of the caller's, and stopped when this ends. The command may begin with a program that runs
// the server (taskset, to keep it on some cores), and end with options of the server's. The
// database is the folder's SQLite file unless another is given, as --database takes it; the
// port a free one unless one is given.
class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& folder, const std::string& configuration,
                  std::vector<std::string> command, const std::string& database = {}, int port = 0);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return m_port; }
    pid_t pid() const { return m_pid; }
    // Stops the server with SIGTERM and gives its exit status (-1 when a signal ended it).
    int stop();

private:
    pid_t m_pid = 0;
    int m_port = 0;
};

// Runs a command to its end and gives its exit status (-1 when it could not run).
int RunToEnd(std::vector<std::string> command);

} // namespace velmor::tables
