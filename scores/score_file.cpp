#include "scores/score_file.h"

#include "scores/windows1252.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <istream>
#include <string_view>

namespace velmor {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view LineEnd = "\r\n";

// A field is one whole line without its line end and outer spaces. A line may also end in LF
// alone and the last one need not end at all, so files made by hand read as they look.
bool ReadField(std::istream& in, std::string& field) {
    if (!std::getline(in, field)) {
        return false;
    }
    if (!field.empty() && field.back() == '\r') {
        field.pop_back();
    }
    field = WithoutOuterSpaces(field);
    return true;
}

// A decimal integer, optionally preceded by a minus sign, that fits its type.
bool ReadInteger(std::istream& in, std::int32_t& value) {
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
bool ReadTables(std::istream& in, ScoreState& state) {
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

// True when the file reads as far as its counts ask.
bool ReadWhole(const fs::path& path, ScoreState& state) {
    std::ifstream in(path, std::ios::binary);
    return in.is_open() && ReadTables(in, state);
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

std::error_code LastError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

// Flushes the program's buffers; the system's own cache is beyond the standard library.
std::error_code WriteWholeFile(const fs::path& path, std::string_view bytes) {
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out ? std::error_code{} : LastError();
}

std::string Displayed(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::string ReasonText(std::error_code error) {
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
        return "permissão negada";
    }
    if (error == std::errc::read_only_file_system) {
        return "o disco só permite leitura";
    }
    if (error == std::errc::no_space_on_device) {
        return "não há espaço no disco";
    }
    if (error == std::errc::is_a_directory) {
        return "há uma pasta com esse nome";
    }
    if (error == std::errc::not_a_directory || error == std::errc::file_exists) {
        return "uma parte do caminho não é uma pasta";
    }
    return error.message();
}

ScoreFileWrite Failure(std::string reason) {
    return ScoreFileWrite{false, std::move(reason)};
}

// Whatever reached the file without reading whole is copied aside before it is replaced, even
// when no read of this run saw it or the copy made then failed.
bool DamagedFileKeptAside(const fs::path& path) {
    std::error_code error;
    ScoreState scratch;
    return !fs::is_regular_file(path, error) || ReadWhole(path, scratch) ||
           !KeepDamagedCopy(path).empty();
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
    std::error_code error;
    if (!fs::is_regular_file(path, error) || ReadWhole(path, state)) {
        return {};
    }
    return ScoreFileRead{true, KeepDamagedCopy(path)};
}

ScoreFileWrite WriteScoreFile(const ScoreState& state, const fs::path& path,
                              const BeforeReplaceStep& beforeReplace) {
    std::error_code error;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), error);
    }
    if (error) {
        return Failure(ReasonText(error));
    }
    if (!DamagedFileKeptAside(path)) {
        return Failure("não foi possível guardar uma cópia do arquivo danificado em " +
                       Displayed(BackupPathOf(path)));
    }
    const fs::path temporary = WithSuffix(path, ".tmp");
    error = WriteWholeFile(temporary, ScoreFileBytes(state));
    if (!error && beforeReplace) {
        error = beforeReplace();
    }
    if (!error) {
        fs::rename(temporary, path, error);
    }
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return Failure(ReasonText(error));
    }
    return {};
}

std::string DamagedFileMessage(const fs::path& path, const ScoreFileRead& read) {
    std::string text = "O arquivo de recordes " + Displayed(path) + " está danificado.";
    if (!read.BackupPath.empty()) {
        text += " Uma cópia foi guardada em " + Displayed(read.BackupPath);
    }
    return text;
}

std::string WriteFailureMessage(const fs::path& path, const ScoreFileWrite& write) {
    return "Não foi possível gravar os recordes em " + Displayed(path) + ": " + write.Reason;
}

} // namespace velmor
