#include "scores/score_text.h"

#include "scores/windows1252.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace velmor {

namespace {

constexpr std::string_view LineEnd = "\r\n";

// What a text editor saving "UTF-8 with BOM" puts before the text.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// A file's lines one at a time, as the file is read block by block: a file made by hand may be of
// any size.
class LineReader {
public:
    explicit LineReader(const ByteSource& source) : m_source(source) {}

    // The next line without its LF, and without its CR where the line ends in CR LF; false at the
    // end of the file, when reading fails, or at a line longer than LongestLine, which is not read
    // any further. The last line need not end in LF. A byte-order mark before the first line
    // marks the file as UTF-8 text and is no part of that line.
    bool next(std::string& line) {
        const bool first = !m_started;
        m_started = true;
        if (!nextLine(line)) {
            return false;
        }
        if (first) {
            TakeByteOrderMark(line);
        }
        return true;
    }

    // Whether all that is left holds only spaces and line ends, which a hand edit may leave after
    // the tables; false when reading fails.
    bool onlyBlanksLeft() {
        while (m_at < m_end || fill()) {
            const char next = m_block[m_at++];
            if (next != ' ' && next != '\r' && next != '\n') {
                return false;
            }
        }
        return !m_failed;
    }

    // Whether reading failed.
    bool failed() const { return m_failed; }

    // Whether the file began with a byte-order mark: its names are UTF-8, not Windows-1252.
    bool utf8() const { return m_utf8; }

private:
    bool nextLine(std::string& line) {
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

    void TakeByteOrderMark(std::string& line) {
        m_utf8 = line.starts_with(ByteOrderMark);
        if (m_utf8) {
            line.erase(0, ByteOrderMark.size());
        }
    }

    // Drops the CR of a CR LF line end; false when the line is still longer than LongestLine.
    static bool Finish(std::string& line) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return line.size() <= LongestLine;
    }

    bool fill() {
        const auto got = m_source(m_block.data(), m_block.size());
        if (got < 0) {
            m_failed = true;
        }
        m_at = 0;
        m_end = got > 0 ? static_cast<std::size_t>(got) : 0;
        return got > 0;
    }

    const ByteSource& m_source;
    std::array<char, 4096> m_block{};
    std::size_t m_at = 0;
    std::size_t m_end = 0;
    bool m_failed = false;
    bool m_started = false;
    bool m_utf8 = false;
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

// A name as the file holds it, in memory's UTF-8: false for a name of a UTF-8 file that is not
// UTF-8 or that holds a character the format cannot keep, which the next save could not write.
bool ReadName(const LineReader& in, std::string& name) {
    if (!in.utf8()) {
        name = Windows1252ToUtf8(name);
        return true;
    }
    return Windows1252ToUtf8(Utf8ToWindows1252(name)) == name;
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
        if (!ReadInteger(in, counts[level]) || counts[level] < 0 || counts[level] > MaxEntries) {
            return false;
        }
    }
    for (int level = 1; level <= SpeedLevels; ++level) {
        for (int entry = 1; entry <= counts[level]; ++entry) {
            std::string name;
            std::int32_t score = 0;
            if (!ReadField(in, name) || !ReadName(in, name) || !ReadInteger(in, score)) {
                return false;
            }
            state.ScoreTable[level][entry] = ScoreEntry{name, score};
            state.EntryCount[level] = entry;
        }
    }
    return true;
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

} // namespace

TablesRead ReadScoreTables(const ByteSource& source, ScoreState& state) {
    LineReader in(source);
    // What follows the tables is the player's too: a save would drop it, so it is damage.
    if (ReadTables(in, state) && in.onlyBlanksLeft()) {
        return TablesRead::Whole;
    }
    return in.failed() ? TablesRead::Failed : TablesRead::Damaged;
}

ByteSource SourceOfBytes(std::string_view bytes) {
    return [bytes](char* into, std::size_t size) mutable {
        const std::size_t got = std::min(size, bytes.size());
        std::copy_n(bytes.data(), got, into);
        bytes.remove_prefix(got);
        return static_cast<std::ptrdiff_t>(got);
    };
}

ScoreText ReadScoreText(std::string_view bytes) {
    ScoreText text;
    text.Damaged = ReadScoreTables(SourceOfBytes(bytes), text.Tables) != TablesRead::Whole;
    return text;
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

std::string WithoutOuterSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

} // namespace velmor
