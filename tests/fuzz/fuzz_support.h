#pragma once

#include "scores/score_state.h"
#include "tests/file_bytes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// What a fuzz target provides: one input, checked whole; any broken promise aborts, which the
// fuzzer keeps as a crash input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace velmor::fuzz {

using filebytes::ReadBytes;
using filebytes::WriteBytes;

// Stops the run on a broken promise, naming it.
inline void Require(bool kept, const char* promise) {
    if (!kept) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

// A folder of this process's own under the system's temporary folder, emptied before every
// input, so that no input sees what an earlier one left; removed when the process ends.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto base = std::filesystem::temp_directory_path();
        std::random_device random;
        do {
            m_path = base / ("velmor-fuzz-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(m_path));
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, emptied.
    const std::filesystem::path& Emptied() const {
        for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
            std::filesystem::remove_all(entry.path());
        }
        return m_path;
    }

    // How many files the folder holds.
    std::size_t FileCount() const {
        const std::filesystem::directory_iterator files(m_path);
        return static_cast<std::size_t>(std::distance(begin(files), end(files)));
    }

private:
    std::filesystem::path m_path;
};

// A fuzz input as the bytes of a file.
inline std::string BytesOf(const std::uint8_t* data, std::size_t size) {
    return {data, data + size};
}

// The counted entries of levels 1..3, for comparing whole tables.
using Tables = std::vector<std::vector<ScoreEntry>>;

inline Tables TablesOf(const ScoreState& state) {
    Tables tables(SpeedLevels);
    for (int level = 1; level <= SpeedLevels; ++level) {
        Require(state.EntryCount[level] >= 0 && state.EntryCount[level] <= MaxEntries,
                "every count is within 0..15");
        const auto& row = state.ScoreTable[level];
        tables[level - 1].assign(row.begin() + 1, row.begin() + 1 + state.EntryCount[level]);
    }
    return tables;
}

} // namespace velmor::fuzz
