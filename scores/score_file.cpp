#include "scores/score_file.h"

#include "scores/windows1252.h"
#ifdef _WIN32
#include "scores/windows_files.h"
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <sys/stat.h>
// The system's min and max macros would hide the standard library's.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velmor {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view LineEnd = "\r\n";

std::error_code LastError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

#ifdef _WIN32
int OpenForReading(const fs::path& path) {
    return OpenSharedForReading(path);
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
// Windows offers no flush for a folder; MoveOver writes the move itself through to the disk.
void FlushFolder(const fs::path&) {}
// Files there take the access rules of their folder.
std::error_code KeepAccessOf(const fs::path&, int) {
    return {};
}
// Whether the process is there; one that cannot be asked about is taken to be.
bool ProcessRuns(int id) {
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) {
        return GetLastError() != ERROR_INVALID_PARAMETER;
    }
    DWORD code = 0;
    const bool runs = GetExitCodeProcess(process, &code) == 0 || code == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
}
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
std::error_code MoveOver(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    return error;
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
// The new file takes the permission bits of the file at old and, where the system lets this
// process give it, its group, so that a file made private stays private. Nothing is kept when
// there is no file at old.
std::error_code KeepAccessOf(const fs::path& old, int file) {
    struct stat held {};
    if (stat(old.c_str(), &held) != 0) {
        return {};
    }
    errno = 0;
    if (fchown(file, static_cast<uid_t>(-1), held.st_gid) != 0 && errno != EPERM) {
        return LastError();
    }
    return fchmod(file, held.st_mode & 07777) == 0 ? std::error_code{} : LastError();
}
// Whether the process is there; one of another account, which may not be signalled, is.
bool ProcessRuns(int id) {
    return kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}
#endif

// The longest chain of symbolic links that the system follows.
constexpr int LongestLinkChain = 40;

bool IsLink(const fs::path& path) {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

// The file that the score file at path names: a symbolic link's final target, so that a write
// replaces that file and keeps the link (into a synced folder, say), and copies go beside it. A
// chain that does not end within the system's limit is given back as it is, for the read to
// refuse.
fs::path FileBehind(const fs::path& path) {
    fs::path file = path;
    for (int followed = 0; IsLink(file); ++followed) {
        std::error_code error;
        const fs::path target = fs::read_symlink(file, error);
        if (error || followed == LongestLinkChain) {
            return path;
        }
        file = file.parent_path() / target;
    }
    return file;
}

// No line of the format comes near this: a typed name has at most 12 characters. A longer line
// is not a name, and holding it whole could take all the memory there is.
constexpr std::size_t LongestLine = 1024;

// Reads what the file gives next, up to size bytes, waiting out interruptions: 0 at the end of
// the file, -1 when reading fails (errno tells why).
std::ptrdiff_t ReadNext(int file, char* into, std::size_t size) {
    for (;;) {
        errno = 0;
        const auto got = ReadSome(file, into, size);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

// A file's lines one at a time, as the file is read block by block: a file made by hand may be of
// any size.
class LineReader {
public:
    explicit LineReader(int file) : m_file(file) {}

    // The next line without its LF, and without its CR where the line ends in CR LF; false at the
    // end of the file, when reading fails, or at a line longer than LongestLine, which is not read
    // any further. The last line need not end in LF.
    bool next(std::string& line) {
        line.clear();
        bool found = false;
        while (m_at < m_end || fill()) {
            found = true;
            const char* start = m_block.data() + m_at;
            // One byte past the longest line and its CR tells a line too long.
            const std::size_t span = std::min(m_end - m_at, LongestLine + 2 - line.size());
            const auto* lf = static_cast<const char*>(std::memchr(start, '\n', span));
            if (lf != nullptr) {
                line.append(start, lf);
                m_at += static_cast<std::size_t>(lf - start) + 1;
                return Finish(line);
            }
            line.append(start, span);
            m_at += span;
            if (line.size() > LongestLine + 1) {
                return false;
            }
        }
        return found && !m_failed && Finish(line);
    }

    // Whether reading failed, with errno telling why.
    bool failed() const { return m_failed; }

private:
    // Drops the CR of a CR LF line end; false when the line is still longer than LongestLine.
    static bool Finish(std::string& line) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return line.size() <= LongestLine;
    }

    bool fill() {
        const auto got = ReadNext(m_file, m_block.data(), m_block.size());
        if (got < 0) {
            m_failed = true;
        }
        m_at = 0;
        m_end = got > 0 ? static_cast<std::size_t>(got) : 0;
        return got > 0;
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

bool IsDigit(fs::path::value_type character) {
    return character >= '0' && character <= '9';
}

bool IsHexDigit(fs::path::value_type character) {
    return IsDigit(character) || (character >= 'a' && character <= 'f');
}

// The process that wrote a temporary file beside the file named fileName, from the name that
// TemporaryName gave it, "<file name>.<process>.<8 hex digits>.tmp"; 0 for any other name.
int TemporaryFileOwner(const fs::path& fileName, const fs::path& name) {
    const fs::path withRandom = name.stem();
    const fs::path withProcess = withRandom.stem();
    const fs::path::string_type random = withRandom.extension().native();
    const fs::path::string_type process = withProcess.extension().native();
    // Nine digits at most, so that the number fits.
    if (name.extension() != ".tmp" || withProcess.stem() != fileName || random.size() != 9 ||
        !std::all_of(random.begin() + 1, random.end(), IsHexDigit) || process.size() < 2 ||
        process.size() > 10 || process[1] == '0' ||
        !std::all_of(process.begin() + 1, process.end(), IsDigit)) {
        return 0;
    }
    int id = 0;
    for (auto digit = process.begin() + 1; digit != process.end(); ++digit) {
        id = id * 10 + (*digit - '0');
    }
    return id;
}

// Removes the temporary files that runs stopped while writing left beside the file. A running
// copy's file is its write in progress and stays; nothing else in the folder is touched.
void RemoveStaleTemporaries(const fs::path& file) {
    const fs::path fileName = file.filename();
    std::error_code error;
    fs::directory_iterator entry(FolderOf(file), error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const int owner = TemporaryFileOwner(fileName, entry->path().filename());
        std::error_code ignored;
        if (owner != 0 && entry->symlink_status(ignored).type() == fs::file_type::regular &&
            !ProcessRuns(owner)) {
            fs::remove(entry->path(), ignored);
        }
    }
}

std::error_code WriteAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        errno = 0;
        const auto written = WriteSome(file, bytes);
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno != EINTR) {
            return LastError();
        }
    }
    return {};
}

std::error_code WriteAndFlush(int file, std::string_view bytes) {
    if (const std::error_code error = WriteAll(file, bytes)) {
        return error;
    }
    return FlushToDisk(file) == 0 ? std::error_code{} : LastError();
}

// Writes bytes to a new file of a name of its own, given back in temporary (empty when no file
// was made), with the access of the file at path, and flushes them to the disk, so that once
// renamed over the old file a power cut cannot leave it empty or old.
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
    std::error_code error = KeepAccessOf(path, file);
    if (!error) {
        error = WriteAndFlush(file, bytes);
    }
    if (CloseFile(file) != 0 && !error) {
        error = LastError();
    }
    return error;
}

// Damaged files may be of any size: they are copied and compared a block at a time.
constexpr std::size_t CopyBlock = 1U << 16U;

// Fills into from the file as far as the file goes: fewer than size bytes only at its end, -1
// when reading fails.
std::ptrdiff_t ReadBlock(int file, char* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const auto more = ReadNext(file, into + got, size - got);
        if (more <= 0) {
            return more < 0 ? -1 : static_cast<std::ptrdiff_t>(got);
        }
        got += static_cast<std::size_t>(more);
    }
    return static_cast<std::ptrdiff_t>(got);
}

bool SameBytes(const fs::path& one, const fs::path& other) {
    std::error_code oneError;
    std::error_code otherError;
    if (fs::file_size(one, oneError) != fs::file_size(other, otherError) || oneError ||
        otherError) {
        return false;
    }
    const int oneFile = OpenForReading(one);
    const int otherFile = OpenForReading(other);
    bool same = oneFile >= 0 && otherFile >= 0;
    std::vector<char> blocks(2 * CopyBlock);
    while (same) {
        const auto got = ReadBlock(oneFile, blocks.data(), CopyBlock);
        same = got >= 0 && ReadBlock(otherFile, blocks.data() + CopyBlock, CopyBlock) == got &&
               std::memcmp(blocks.data(), blocks.data() + CopyBlock,
                           static_cast<std::size_t>(got)) == 0;
        if (got < static_cast<std::ptrdiff_t>(CopyBlock)) {
            break;
        }
    }
    for (const int file : {oneFile, otherFile}) {
        if (file >= 0) {
            CloseFile(file);
        }
    }
    return same;
}

// Copies the file at from into the new file given, flushed to the disk: the copy is what keeps
// the player's records once a write replaces the damaged file.
std::error_code CopyInto(const fs::path& from, int into) {
    errno = 0;
    const int source = OpenForReading(from);
    if (source < 0) {
        return LastError();
    }
    std::vector<char> block(CopyBlock);
    std::error_code error;
    for (std::ptrdiff_t got = 0;
         !error && (got = ReadNext(source, block.data(), block.size())) != 0;) {
        error =
            got < 0 ? LastError() : WriteAll(into, {block.data(), static_cast<std::size_t>(got)});
    }
    if (!error && FlushToDisk(into) != 0) {
        error = LastError();
    }
    CloseFile(source);
    return error;
}

// The names a damaged copy may take beside the file, in turn: <name>.bak, <name>.1.bak ...
fs::path DamagedCopyName(fs::path file, int number) {
    if (number > 0) {
        file += '.';
        file += std::to_string(number);
    }
    file += ".bak";
    return file;
}

// A damaged file's copy: where it is, or where it could not be made.
struct DamagedCopy {
    fs::path Path;
    bool Made = false;
};

// Keeps the damaged file's bytes for the player under a name of its own, never over an earlier
// copy: the first free name, taken so that two copies of the program never pick the same one.
// An earlier copy of the same bytes serves again, so that a file read at every start is kept
// once.
DamagedCopy KeepDamagedCopy(const fs::path& path) {
    const fs::path beside = FileBehind(path);
    for (int number = 0;; ++number) {
        const fs::path copy = DamagedCopyName(beside, number);
        errno = 0;
        const int file = CreateNewFile(copy);
        if (file >= 0) {
            std::error_code error = KeepAccessOf(path, file);
            if (!error) {
                error = CopyInto(path, file);
            }
            if (CloseFile(file) != 0 && !error) {
                error = LastError();
            }
            if (error) {
                std::error_code ignored;
                fs::remove(copy, ignored);
            }
            return {copy, !error};
        }
        if (errno != EEXIST) {
            return {copy};
        }
        if (SameBytes(path, copy)) {
            return {copy, true};
        }
    }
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
    if (inspection.found == Found::Damaged) {
        if (const DamagedCopy copy = KeepDamagedCopy(path); !copy.Made) {
            return "não foi possível guardar uma cópia do arquivo danificado em " +
                   Displayed(copy.Path);
        }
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
        const DamagedCopy copy = KeepDamagedCopy(path);
        return ScoreFileRead{true, copy.Made ? copy.Path : fs::path{}, {}};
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
    const fs::path file = FileBehind(path);
    RemoveStaleTemporaries(file);
    fs::path temporary;
    std::error_code error = WriteTemporary(file, ScoreFileBytes(state), temporary);
    if (!error && beforeReplace) {
        error = beforeReplace(temporary);
    }
    if (!error) {
        error = MoveOver(temporary, file);
    }
    if (error) {
        std::error_code ignored;
        if (!temporary.empty()) {
            fs::remove(temporary, ignored);
        }
        return Failure(ReasonText(error));
    }
    FlushFolder(file);
    return {};
}

#ifdef _WIN32
ScoreFileLock::ScoreFileLock(const fs::path& path)
    : m_folder(LockFolder(FolderOf(FileBehind(path)))) {}

ScoreFileLock::~ScoreFileLock() {
    UnlockFolder(m_folder);
}
#else
// The folder in which writes replace the file is locked itself, so no lock file is left beside
// the scores.
ScoreFileLock::ScoreFileLock(const fs::path& path)
    : m_folder(OpenFolder(FolderOf(FileBehind(path)))) {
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
