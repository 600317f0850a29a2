#include "web/engine/score_bytes.h"

#include "scores/score_file.h"
#include "scores/score_record.h"
#include "scores/score_text.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace velmor {

namespace {

namespace fs = std::filesystem;

// The page's stored file, put in a folder of the module's memory so that the desktop's own
// recording runs on it unchanged: the part that takes a score into a table has no form of its
// own over bytes yet.
fs::path StoredFilePath() {
    const fs::path folder = "/velmor-scores";
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder / "Velmor.dat";
}

fs::path PutStored(StoredScoreFile stored) {
    fs::path path = StoredFilePath();
    if (stored) {
        std::ofstream(path, std::ios::binary)
            .write(stored->data(), static_cast<std::streamsize>(stored->size()));
    }
    return path;
}

std::string BytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

bool ReadScoreBytes(ScoreState& state, StoredScoreFile stored) {
    if (!stored) {
        return false;
    }
    const ScoreText text = ReadScoreText(*stored);
    state.ScoreTable = text.Tables.ScoreTable;
    state.EntryCount = text.Tables.EntryCount;
    return text.Damaged;
}

RecordedBytes RecordInBytes(ScoreState& state, std::int32_t score, StoredScoreFile stored) {
    const fs::path path = PutStored(stored);
    const GameRecord record = RecordGameResult(state, score, path);
    RecordedBytes recorded{record.Read.Damaged, record.Changed, {}};
    if (record.Changed) {
        recorded.Bytes = BytesOf(path);
    }
    return recorded;
}

} // namespace velmor
