/*
 * Lays a score file out in several ways, runs a recorded save on it and judges the disk that
 * results. A SaveScene builds its folder once and keeps a snapshot of it and the reading of its
 * file. From there reset() lays the snapshot out again, save() adds a game and returns the tables
 * left in memory, and check() takes those as the new ones. check() itself saves again, so the disk
 * needs another reset() before further use.
 */
#include "tests/scores/crash/save_paths.h"

#include "scores/score_file.h"
#include "scores/score_record.h"
#include "tests/file_bytes.h"

#include <algorithm>
#include <random>

namespace velmor::crashtest {

namespace fs = std::filesystem;

namespace {

using filebytes::ReadBytes;
using filebytes::WriteBytes;

fs::path ScoreFileIn(const fs::path& root) {
    return root / "Velmor" / "Velmor.dat";
}

// Four players at the three speeds, saved by the program itself.
void SaveTables(const fs::path& file) {
    ScoreState tables;
    tables.ScoreTable[1][1] = {"Ana", 300};
    tables.ScoreTable[1][2] = {"Bruno", 250};
    tables.ScoreTable[2][1] = {"Caio", 90};
    tables.ScoreTable[3][1] = {"Duda", 40};
    tables.EntryCount = {0, 2, 1, 1};
    WriteScoreFile(tables, file);
}

// Tables of 44 players, longer than a sector, so that a write in place can be cut inside them.
void SaveManyTables(const fs::path& file) {
    ScoreState tables;
    // With MaxEntries at 15 this gives 14 + 15 + 15 = 44 players. The place left free at speed 1
    // leaves room for the game that save() adds, whose 500 points are below the lowest score
    // there, 1000 - 10 * 14 = 860.
    const int counts[] = {0, MaxEntries - 1, MaxEntries, MaxEntries};
    for (int level = 1; level <= SpeedLevels; ++level) {
        tables.EntryCount[level] = counts[level];
        for (int entry = 1; entry <= counts[level]; ++entry) {
            tables.ScoreTable[level][entry] = {"Jogador " + std::to_string(level * 100 + entry),
                                               1000 * level - 10 * entry};
        }
    }
    WriteScoreFile(tables, file);
}

void NoFileYet(const fs::path&) {}

void WholeFile(const fs::path& root) {
    SaveTables(ScoreFileIn(root));
}

// The tables, then a second entry at the slow speed whose score is a 1,200-digit line: more than
// two sectors, so copies and writes of it can be cut on the way.
void DamagedFile(const fs::path& root) {
    const fs::path file = ScoreFileIn(root);
    SaveTables(file);
    std::string bytes = ReadBytes(file);
    bytes.replace(0, bytes.find('\r'), " 3 ");
    WriteBytes(file, bytes + "Bia\r\n" + std::string(1200, '9') + "\r\n");
}

// The score file is a link into a synced folder.
void LinkedFile(const fs::path& root) {
    SaveTables(root / "sync" / "Velmor.dat");
    fs::create_directories(root / "Velmor");
    // The target is relative to the link's own folder, so it resolves to root/sync/Velmor.dat.
    fs::create_symlink(fs::path("..") / "sync" / "Velmor.dat", ScoreFileIn(root));
}

// The score file has a second name, in a folder of backups, say.
void HardLinkedFile(const fs::path& root) {
    SaveManyTables(ScoreFileIn(root));
    fs::create_directories(root / "backup");
    fs::create_hard_link(ScoreFileIn(root), root / "backup" / "Velmor.dat");
}

void ManyTables(const fs::path& root) {
    SaveManyTables(ScoreFileIn(root));
}

// A run stopped while saving left its temporary file.
void StaleTemporary(const fs::path& root) {
    SaveTables(ScoreFileIn(root));
    WriteBytes(root / "Velmor" / "Velmor.dat.99999998.0badcafe.tmp", " 1 \r\n 0 \r\n");
}

} // namespace

std::vector<SavePath> SavePaths() {
    return {
        {"FirstSave", NoFileYet, true},
        {"OrdinarySave", WholeFile},
        {"OverADamagedFile", DamagedFile},
        {"ThroughASymbolicLink", LinkedFile},
        {"RemovingStaleTemporaries", StaleTemporary},
        {"ThroughAHardLink", HardLinkedFile, false, false, true},
        {"InAFolderThatTakesNoNewFile", ManyTables, false, true, true},
    };
}

Reading TablesOf(const ScoreState& state) {
    Reading reading;
    for (int level = 1; level <= SpeedLevels; ++level) {
        const auto& table = state.ScoreTable[level];
        // Entries count from 1, so slot 0 is skipped: a count of 2 copies slots 1 and 2. Slots
        // past the count stay out and cannot make two readings differ.
        reading.tables[level].assign(table.begin() + 1,
                                     table.begin() + 1 + state.EntryCount[level]);
    }
    return reading;
}

Reading Read(const fs::path& file) {
    ScoreState state;
    const ScoreFileRead read = ReadScoreFile(state, file);
    Reading reading = TablesOf(state);
    // Both flags take part in the comparison of readings, so a file with the right tables that
    // reads as damaged does not equal them.
    reading.damaged = read.Damaged;
    reading.unreadable = !read.Unreadable.empty();
    return reading;
}

// The scene keeps a reference to path, so the SavePath must outlive it.
SaveScene::SaveScene(const SavePath& path) : m_path(path) {
    const fs::path root =
        fs::temp_directory_path() /
        (std::string("velmor-crash-") + path.name + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(root);
    m_root = fs::canonical(root);
    m_file = ScoreFileIn(m_root);
    path.layOut(m_root);
    // Taken after layOut and before any save, since reset() and check() both measure against this
    // state.
    m_start = Snapshot(m_root);
    m_before = Read(m_file);
    if (m_before.damaged) {
        m_damagedBytes = ReadBytes(m_file);
    }
}

SaveScene::~SaveScene() {
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

void SaveScene::RefuseNewFiles() const {
    if (m_path.refusesNewFiles) {
        RefuseNewFilesIn(m_file.parent_path().string());
    }
}

Disk SaveScene::reset() {
    Materialise(m_start, m_root);
    return Snapshot(m_root);
}

Reading SaveScene::save(Recording& recording, int failingCall, Fault fault) {
    ScoreState state;
    state.PlayerName = "Eva";
    state.SpeedLevel = 1;
    RefuseNewFiles();
    StartRecording(failingCall, fault);
    // Made while recording, so the calls that make the folder count towards failingCall too.
    if (m_path.startsProgram) {
        MakeScoreFolder(m_file);
    }
    const GameRecord record = RecordGameResult(state, 500, m_file);
    MarkSaveEnded(record.Write.Ok);
    recording = StopRecording();
    RefuseNewFilesIn({});
    return TablesOf(state);
}

namespace {

SaveScene::Verdict Broken(std::string promise) {
    SaveScene::Verdict verdict;
    verdict.broken = std::move(promise);
    return verdict;
}

} // namespace

SaveScene::Verdict SaveScene::check(const Reading& after, bool mustBeNew) const {
    // This comes before the next save below, which writes to the same file. The copy may have any
    // name that ends in .bak, but must hold exactly the old bytes.
    if (!m_damagedBytes.empty() && ReadBytes(m_file) != m_damagedBytes) {
        bool copied = false;
        for (const auto& entry : fs::directory_iterator(m_file.parent_path())) {
            copied = copied || (entry.path().extension() == ".bak" &&
                                ReadBytes(entry.path()) == m_damagedBytes);
        }
        if (!copied) {
            return Broken("the damaged file is gone and no copy holds its bytes");
        }
    }
    const Reading now = Read(m_file);
    Verdict verdict;
    verdict.readsNew = now == after;
    if (!verdict.readsNew && mustBeNew) {
        return Broken("the save reported made is lost");
    }
    // Neither old nor new is a broken promise, except for a file written in place: there it is
    // only noted in torn, and the checks go on. With mustBeNew the function has already returned.
    if (!verdict.readsNew && now != m_before) {
        if (!m_path.inPlace) {
            return Broken("the file reads neither the old tables nor the new ones, whole");
        }
        verdict.torn = now.damaged ? "damaged" : "whole, with tables neither old nor new";
    }
    // One entry at speed 2 makes tables unlike those of any layout or of save(), so reading them
    // back proves that this write took effect.
    ScoreState next;
    next.ScoreTable[2][1] = {"Gil", 777};
    next.EntryCount[2] = 1;
    RefuseNewFiles();
    const ScoreFileWrite write = WriteScoreFile(next, m_file);
    RefuseNewFilesIn({});
    if (!write.Ok) {
        verdict.broken = "the next save fails: " + write.Reason;
        return verdict;
    }
    // The whole root is searched, because behind a symbolic link the real file lies in another
    // folder than m_file.
    for (const auto& entry : fs::recursive_directory_iterator(m_root)) {
        if (entry.path().extension() == ".tmp") {
            verdict.broken =
                "the next save leaves " + entry.path().lexically_relative(m_root).string();
            return verdict;
        }
    }
    // TablesOf leaves both flags false, so this also fails when the file reads as damaged or
    // unreadable.
    if (Read(m_file) != TablesOf(next)) {
        verdict.broken = "the next save's tables do not read back";
    }
    return verdict;
}

} // namespace velmor::crashtest
