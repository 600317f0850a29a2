// Copies of the game, each a process of its own, ending games into one score file at once, as
// players running the game side by side do. Each copy plays its games under a name of its own
// with rising scores, and loads the menu after each as the game does, so that every game is a
// new record to save while the others read and save the same file.
//
//   record_copies COPIES GAMES     starts the copies in a new folder, then checks that no
//                                  write or read failed, no copy's record went missing, and
//                                  every copy's last record is in the file
//   record_copies --copy N GAMES   one copy, in the current folder (the first form starts these)

#include "scores/score_file.h"
#include "scores/score_record.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace velmor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path ScoreFile = "Velmor.dat";
// Made once every copy has started, so that they all begin together.
const fs::path StartSign = "start";
constexpr int Level = 2;

std::string NameOf(int copy) {
    return "Cópia " + std::to_string(copy);
}

#ifdef _WIN32
using Process = HANDLE;

Process StartCopy(int copy, int games) {
    std::wstring program(MAX_PATH, L'\0');
    program.resize(GetModuleFileNameW(nullptr, program.data(), MAX_PATH));
    std::wstring line =
        L"\"" + program + L"\" --copy " + std::to_wstring(copy) + L" " + std::to_wstring(games);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
        return nullptr;
    }
    CloseHandle(started.hThread);
    return started.hProcess;
}

bool EndedWell(Process process) {
    DWORD code = 1;
    WaitForSingleObject(process, INFINITE);
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return code == 0;
}
#else
using Process = pid_t;

Process StartCopy(int copy, int games) {
    std::string flag = "--copy";
    std::string number = std::to_string(copy);
    std::string count = std::to_string(games);
    std::string program = "record_copies";
    char* arguments[] = {program.data(), flag.data(), number.data(), count.data(), nullptr};
    pid_t started = 0;
    return posix_spawn(&started, "/proc/self/exe", nullptr, nullptr, arguments, environ) == 0
               ? started
               : 0;
}

bool EndedWell(Process process) {
    int status = 0;
    return waitpid(process, &status, 0) == process && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

// Whether the copy's record at the level is the score given.
bool RecordIs(const ScoreState& state, int copy, int score) {
    for (int entry = 1; entry <= state.EntryCount[Level]; ++entry) {
        const ScoreEntry& held = state.ScoreTable[Level][entry];
        if (held.Name == NameOf(copy)) {
            return held.Score == score;
        }
    }
    return false;
}

bool ReadWhole(const ScoreFileRead& read) {
    return !read.Damaged && read.Unreadable.empty();
}

// Waits for the sign that every copy has started; false if it does not come.
bool AwaitStart() {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!fs::exists(StartSign)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// One copy: plays its games once all have started, and fails when a write failed, the file
// did not read whole, or the menu did not show the copy's last record.
int PlayAsCopy(int copy, int games) {
    if (!AwaitStart()) {
        return 1;
    }
    ScoreState state;
    int failedWrites = 0;
    int failedReads = 0;
    int lostRecords = 0;
    for (int game = 1; game <= games; ++game) {
        // The menu's load after the last game, then the end of this one.
        ClearScoreTables(state);
        const ScoreFileRead menu = ReadScoreFile(state, ScoreFile);
        if (game > 1 && !RecordIs(state, copy, game - 1)) {
            ++lostRecords;
        }
        state.PlayerName = NameOf(copy);
        state.SpeedLevel = Level;
        const GameRecord record = RecordGameResult(state, game, ScoreFile);
        if (!ReadWhole(menu) || !ReadWhole(record.Read)) {
            ++failedReads;
        }
        if (!record.Write.Ok) {
            ++failedWrites;
            std::printf("copy %d, game %d: %s\n", copy, game, record.Write.Reason.c_str());
        }
    }
    std::printf("copy %d: %d games, %d failed writes, %d failed reads, %d records lost\n", copy,
                games, failedWrites, failedReads, lostRecords);
    return failedWrites == 0 && failedReads == 0 && lostRecords == 0 ? 0 : 1;
}

int StartCopies(int copies, int games) {
    const fs::path folder =
        fs::temp_directory_path() / ("velmor-copies-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    const fs::path started = fs::current_path();
    fs::current_path(folder);
    std::vector<Process> processes;
    for (int copy = 1; copy <= copies; ++copy) {
        processes.push_back(StartCopy(copy, games));
    }
    const std::ofstream sign(StartSign);
    int endedWell = 0;
    for (const Process process : processes) {
        if (process && EndedWell(process)) {
            ++endedWell;
        }
    }
    ScoreState state;
    const bool whole = ReadWhole(ReadScoreFile(state, ScoreFile));
    int kept = 0;
    for (int copy = 1; copy <= copies; ++copy) {
        if (RecordIs(state, copy, games)) {
            ++kept;
        }
    }
    fs::current_path(started);
    fs::remove_all(folder);
    std::printf("%d copies x %d games: %d of %d copies without a failed write, read or lost "
                "record; %d of %d last records kept; the file %s\n",
                copies, games, endedWell, copies, kept, copies,
                whole ? "reads whole" : "is damaged");
    return endedWell == copies && kept == copies && whole ? 0 : 1;
}

} // namespace
} // namespace velmor

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 3 && arguments[0] == "--copy") {
        return velmor::PlayAsCopy(std::stoi(arguments[1]), std::stoi(arguments[2]));
    }
    // Each copy keeps an entry of its own in one table.
    if (arguments.size() == 2 && std::stoi(arguments[0]) <= velmor::MaxEntries) {
        return velmor::StartCopies(std::stoi(arguments[0]), std::stoi(arguments[1]));
    }
    std::fprintf(stderr, "usage: record_copies COPIES (at most 15) GAMES\n");
    return 2;
}
