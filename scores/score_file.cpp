#include "scores/score_file.h"

#include "scores/windows1252.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

namespace velmor {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view LineEnd = "\r\n";

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

#ifdef _WIN32
int OpenForReading(const fs::path& path) {
    return _wopen(path.c_str(), _O_RDONLY | _O_BINARY);
}
int ReadSome(int file, char* into, std::size_t size) {
    return _read(file, into, static_cast<unsigned>(size));
}
int CreateNewFile(const fs::path& path) {
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int WriteSome(int file, std::string_view bytes) {
    return _write(file, bytes.data(), static_cast<unsigned>(bytes.size()));
}
int FlushToDisk(int file) {
    return _commit(file);
}
int CloseFile(int file) {
    return _close(file);
}
int ProcessId() {
    return _getpid();
}
// Windows offers no flush for a folder; the rename reaches the disk with the system's own writes.
void FlushFolder(const fs::path&) {}
#else
int OpenForReading(const fs::path& path) {
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}
ssize_t ReadSome(int file, char* into, std::size_t size) {
    return read(file, into, size);
}
int CreateNewFile(const fs::path& path) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
ssize_t WriteSome(int file, std::string_view bytes) {
    return write(file, bytes.data(), bytes.size());
}
int FlushToDisk(int file) {
    return fsync(file);
}
int CloseFile(int file) {
    return close(file);
}
int ProcessId() {
    return static_cast<int>(getpid());
}
int OpenFolder(const fs::path& folder) {
    return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}
// Makes the rename itself survive a power cut. The new file is already in place for this run,
// so a folder that cannot be flushed is not a failed write.
void FlushFolder(const fs::path& path) {
    const int folder = OpenFolder(FolderOf(path));
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}
#endif

// A file's lines one at a time, as the file is read block by block: a file made by hand may be of
// any size.
class LineReader {
public:
    explicit LineReader(int file) : m_file(file) {}

    // The next line without its LF; false at the end of the file or when reading fails. The last
    // line need not end in LF.
    bool next(std::string& line) {
        line.clear();
        bool found = false;
        while (m_at < m_end || fill()) {
            found = true;
            const char* start = m_block.data() + m_at;
            const auto* lf = static_cast<const char*>(std::memchr(start, '\n', m_end - m_at));
            if (lf != nullptr) {
                line.append(start, lf);
                m_at += static_cast<std::size_t>(lf - start) + 1;
                return true;
            }
            line.append(start, m_end - m_at);
            m_at = m_end;
        }
        return found && !m_failed;
    }

    // Whether reading failed, with errno telling why.
    bool failed() const { return m_failed; }

private:
    bool fill() {
        for (;;) {
            errno = 0;
            const auto got = ReadSome(m_file, m_block.data(), m_block.size());
            if (got >= 0) {
                m_at = 0;
                m_end = static_cast<std::size_t>(got);
                return got > 0;
            }
            if (errno != EINTR) {
                m_failed = true;
                return false;
            }
        }
    }

    int m_file;
    std::array<char, 4096> m_block{};
    std::size_t m_at = 0;
    std::size_t m_end = 0;
    bool m_failed = false;
};

// A field is one whole line without its line end and outer spaces. A line may also end in LF
// alone and the last one need not end at all, so files made by hand read as they look.
bool ReadField(LineReader& in, std::string& field) {
    if (!in.next(field)) {
        return false;
    }
    if (!field.empty() && field.back() == '\r') {
        field.pop_back();
    }
    field = WithoutOuterSpaces(field);
    return true;
}

// A decimal integer, optionally preceded by a minus sign, that fits its type.
bool ReadInteger(LineReader& in, std::int32_t& value) {
    std::string field;
    if (!ReadField(in, field)) {
        return false;
    }
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    return error == std::errc{} && stop == end;
}

// Stops at the first line that is missing or not what the format puts there. Entries are taken
// whole, so the counts only ever cover complete entries.
bool ReadTables(LineReader& in, ScoreState& state) {
    std::array<std::int32_t, SpeedLevels + 1> counts{};
    for (int level = 1; level <= SpeedLevels; ++level) {
        state.EntryCount[level] = 0;
    }
    for (int level = 1; level <= SpeedLevels; ++level) {
        if (!ReadInteger(in, counts[level]) || counts[level] < 0 || counts[level] > MaxEntries) {
            return false;
        }
    }
    for (int level = 1; level <= SpeedLevels; ++level) {
        for (int entry = 1; entry <= counts[level]; ++entry) {
            std::string name;
            std::int32_t score = 0;
            if (!ReadField(in, name) || !ReadInteger(in, score)) {
                return false;
            }
            state.ScoreTable[level][entry] = ScoreEntry{Windows1252ToUtf8(name), score};
            state.EntryCount[level] = entry;
        }
    }
    return true;
}

std::error_code LastError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

enum class Found { Nothing, Whole, Damaged, Unreadable };

struct Inspection {
    Found found = Found::Nothing;
    std::error_code error; // why an unreadable file could not be read
};

// Reads the file at path into state as far as it reads whole. A file that is there but that
// the system will not give (no permission, a failing disk) is not the file's own fault, so it is
// told apart from damage.
Inspection Inspect(const fs::path& path, ScoreState& state) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::none) {
        return {Found::Unreadable, error};
    }
    if (!fs::is_regular_file(status)) {
        return {};
    }
    errno = 0;
    const int file = OpenForReading(path);
    if (file < 0) {
        return {Found::Unreadable, LastError()};
    }
    LineReader in(file);
    Inspection inspection;
    if (ReadTables(in, state)) {
        inspection.found = Found::Whole;
    } else if (in.failed()) {
        inspection = {Found::Unreadable, LastError()};
    } else {
        inspection.found = Found::Damaged;
    }
    CloseFile(file);
    return inspection;
}

fs::path WithSuffix(fs::path path, std::string_view suffix) {
    path += suffix;
    return path;
}

fs::path BackupPathOf(const fs::path& path) {
    return WithSuffix(path, ".bak");
}

// Keeps the damaged file's bytes for the player; empty when the copy failed.
fs::path KeepDamagedCopy(const fs::path& path) {
    const fs::path backup = BackupPathOf(path);
    std::error_code error;
    fs::copy_file(path, backup, fs::copy_options::overwrite_existing, error);
    return error ? fs::path{} : backup;
}

// A number with a sign position and one trailing blank: " 3 ", "-40 ".
std::string NumberField(std::int64_t value) {
    std::string field(1, value < 0 ? '-' : ' ');
    field += std::to_string(value < 0 ? -value : value);
    field += ' ';
    return field;
}

void AppendLine(std::string& bytes, std::string_view line) {
    bytes += line;
    bytes += LineEnd;
}

std::string ScoreFileBytes(const ScoreState& state) {
    std::string bytes;
    for (int level = 1; level <= SpeedLevels; ++level) {
        AppendLine(bytes, NumberField(state.EntryCount[level]));
    }
    for (int level = 1; level <= SpeedLevels; ++level) {
        for (int entry = 1; entry <= state.EntryCount[level]; ++entry) {
            const ScoreEntry& held = state.ScoreTable[level][entry];
            AppendLine(bytes, Utf8ToWindows1252(held.Name));
            AppendLine(bytes, NumberField(held.Score));
        }
    }
    return bytes;
}

// A name that no other write uses, even one by another copy of the program at the same moment,
// beside the score file so that the rename stays on one disk.
fs::path TemporaryName(const fs::path& path) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%d.%08x.tmp", ProcessId(),
                  static_cast<unsigned>(std::random_device{}()));
    return WithSuffix(path, suffix);
}

std::error_code WriteAndFlush(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        errno = 0;
        const auto written = WriteSome(file, bytes);
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno != EINTR) {
            return LastError();
        }
    }
    return FlushToDisk(file) == 0 ? std::error_code{} : LastError();
}

// Writes bytes to a new file of a name of its own, given back in temporary (empty when no file
// was made), and flushes them to the disk, so that once renamed over the old file a power cut
// cannot leave it empty or old.
std::error_code WriteTemporary(const fs::path& path, std::string_view bytes, fs::path& temporary) {
    int file = -1;
    for (int attempt = 0; attempt < 100 && file < 0; ++attempt) {
        temporary = TemporaryName(path);
        errno = 0;
        file = CreateNewFile(temporary);
        if (file < 0 && errno != EEXIST) {
            break;
        }
    }
    if (file < 0) {
        const std::error_code error = LastError();
        temporary.clear();
        return error;
    }
    std::error_code error = WriteAndFlush(file, bytes);
    if (CloseFile(file) != 0 && !error) {
        error = LastError();
    }
    return error;
}

std::string Displayed(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::string ReasonText(std::error_code error) {
    struct Reason {
        std::errc error;
        const char* text;
    };
    static constexpr Reason Reasons[] = {
        {std::errc::permission_denied, "permissão negada"},
        {std::errc::operation_not_permitted, "permissão negada"},
        {std::errc::read_only_file_system, "o disco só permite leitura"},
        {std::errc::no_space_on_device, "não há espaço no disco"},
        {std::errc::is_a_directory, "há uma pasta com esse nome"},
        {std::errc::not_a_directory, "uma parte do caminho não é uma pasta"},
        {std::errc::file_exists, "uma parte do caminho não é uma pasta"},
        {std::errc::too_many_symbolic_link_levels, "há um ciclo de ligações simbólicas no caminho"},
        {std::errc::io_error, "erro de leitura ou gravação no disco"},
        {std::errc::filename_too_long, "o caminho é longo demais"},
    };
    for (const Reason& reason : Reasons) {
        if (error == reason.error) {
            return reason.text;
        }
    }
    return "erro do sistema (" + error.message() + ")";
}

ScoreFileWrite Failure(std::string reason) {
    return ScoreFileWrite{false, std::move(reason)};
}

// Whatever is at the path is never lost by a write: a file that does not read whole is copied
// aside first, even when no read of this run saw it or the copy made then failed, and a file
// that cannot be read at all stays where it is. Empty when the write may go on.
std::string WhyTheOldFileStays(const fs::path& path) {
    ScoreState scratch;
    const Inspection inspection = Inspect(path, scratch);
    if (inspection.found == Found::Unreadable) {
        return "o arquivo existente não pode ser lido (" + ReasonText(inspection.error) + ")";
    }
    if (inspection.found == Found::Damaged && KeepDamagedCopy(path).empty()) {
        return "não foi possível guardar uma cópia do arquivo danificado em " +
               Displayed(BackupPathOf(path));
    }
    return {};
}

} // namespace

std::string WithoutOuterSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

ScoreFileRead ReadScoreFile(ScoreState& state, const fs::path& path) {
    const Inspection inspection = Inspect(path, state);
    if (inspection.found == Found::Damaged) {
        return ScoreFileRead{true, KeepDamagedCopy(path), {}};
    }
    if (inspection.found == Found::Unreadable) {
        return ScoreFileRead{false, {}, ReasonText(inspection.error)};
    }
    return {};
}

ScoreFileWrite MakeScoreFolder(const fs::path& path) {
    std::error_code error;
    fs::create_directories(FolderOf(path), error);
    return error ? Failure(ReasonText(error)) : ScoreFileWrite{};
}

ScoreFileWrite WriteScoreFile(const ScoreState& state, const fs::path& path,
                              const BeforeReplaceStep& beforeReplace) {
    if (ScoreFileWrite folder = MakeScoreFolder(path); !folder.Ok) {
        return folder;
    }
    if (std::string stays = WhyTheOldFileStays(path); !stays.empty()) {
        return Failure(std::move(stays));
    }
    fs::path temporary;
    std::error_code error = WriteTemporary(path, ScoreFileBytes(state), temporary);
    if (!error && beforeReplace) {
        error = beforeReplace(temporary);
    }
    if (!error) {
        fs::rename(temporary, path, error);
    }
    if (error) {
        std::error_code ignored;
        if (!temporary.empty()) {
            fs::remove(temporary, ignored);
        }
        return Failure(ReasonText(error));
    }
    FlushFolder(path);
    return {};
}

#ifdef _WIN32
ScoreFileLock::ScoreFileLock(const fs::path&) {}
ScoreFileLock::~ScoreFileLock() = default;
#else
// The folder itself is locked, so no lock file is left beside the scores.
ScoreFileLock::ScoreFileLock(const fs::path& path) : m_folder(OpenFolder(FolderOf(path))) {
    while (m_folder >= 0 && flock(m_folder, LOCK_EX) != 0 && errno == EINTR) {
    }
}

ScoreFileLock::~ScoreFileLock() {
    if (m_folder >= 0) {
        close(m_folder);
    }
}
#endif

std::string ReadFailureMessage(const fs::path& path, const ScoreFileRead& read) {
    if (!read.Unreadable.empty()) {
        return "Não foi possível ler os recordes em " + Displayed(path) + ": " + read.Unreadable +
               ".";
    }
    if (!read.Damaged) {
        return {};
    }
    std::string text = "O arquivo de recordes " + Displayed(path) + " está danificado.";
    if (!read.BackupPath.empty()) {
        text += " Uma cópia foi guardada em " + Displayed(read.BackupPath) + ".";
    }
    return text;
}

std::string WriteFailureMessage(const fs::path& path, const ScoreFileWrite& write) {
    return "Não foi possível gravar os recordes em " + Displayed(path) + ": " + write.Reason + ".";
}

} // namespace velmor
