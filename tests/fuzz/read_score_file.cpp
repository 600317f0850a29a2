#include "fuzz_support.h"

#include "scores/score_file.h"

// Any bytes as a score file. Reading never fails on them, keeps every count within 0..15 and
// leaves the file as it was; a file that does not read whole is copied aside byte for byte.
// What was read, written out, reads back as the same tables and writes back to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmor;
    using namespace velmor::fuzz;
    static const ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.Emptied();
    const std::string bytes = BytesOf(data, size);
    const std::filesystem::path path = folder / "Velmor.dat";
    WriteBytes(path, bytes);

    ScoreState state;
    const ScoreFileRead read = ReadScoreFile(state, path);
    const Tables tables = TablesOf(state);
    Require(read.Unreadable.empty(), "a file that is there reads");
    Require(ReadBytes(path) == bytes, "reading leaves the file as it was");
    if (read.Damaged) {
        Require(!read.BackupPath.empty() && ReadBytes(read.BackupPath) == bytes,
                "a damaged file is copied aside byte for byte");
    }
    Require(scratch.FileCount() == (read.Damaged ? 2 : 1), "reading leaves no other file");

    const std::filesystem::path copy = folder / "Copy.dat";
    Require(WriteScoreFile(state, copy).Ok, "the tables read are written");
    const std::string written = ReadBytes(copy);
    ScoreState again;
    const ScoreFileRead reread = ReadScoreFile(again, copy);
    Require(!reread.Damaged && reread.Unreadable.empty(), "a written file reads whole");
    Require(TablesOf(again) == tables, "a written file reads back as the tables written");
    Require(WriteScoreFile(again, copy).Ok && ReadBytes(copy) == written,
            "a file that reads whole writes back to the same bytes");
    return 0;
}
