/*
 * Converts text between Windows-1252 bytes and UTF-8, one character at a time. A single table
 * serves both directions: reading indexes it by byte, writing searches it for the code point.
 * Writing first decodes UTF-8 strictly, and whatever fails to decode or has no byte becomes a
 * question mark, so neither direction reports an error.
 */
#include "scores/windows1252.h"

#include <array>
#include <cstdint>

namespace velmor {

namespace {

// Code points of bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char Unrepresentable = '?';

char32_t CodePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        // Byte 0x80 takes index 0 and gives U+20AC.
        return HighControlRange[byte - 0x80];
    }
    return byte;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Three bytes are enough, since no code point in the table exceeds 0xFFFF: U+20AC becomes
        // E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char ByteOf(char32_t cp) {
    // U+0080 to U+009F are left to the search below, because those byte values mostly stand for
    // other characters.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<char>(cp);
    }
    for (std::size_t i = 0; i < HighControlRange.size(); ++i) {
        if (HighControlRange[i] == cp) {
            return static_cast<char>(0x80 + i);
        }
    }
    return Unrepresentable;
}

// Decodes one well-formed UTF-8 sequence at the front of text and removes it; an ill-formed
// lead byte is removed alone and gives no code point.
bool TakeCodePoint(std::string_view& text, char32_t& cp) {
    // The text must not be empty here; the caller's loop sees to that.
    const auto lead = static_cast<unsigned char>(text.front());
    std::size_t length = 1;
    char32_t minimum = 0;
    if (lead < 0x80) {
        cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they count as ill-formed.
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        text.remove_prefix(1);
        return false;
    }
    if (text.size() < length) {
        text.remove_prefix(1);
        return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead goes, so the byte that broke the sequence is decoded afresh: E2 41
            // ends as "?A".
            text.remove_prefix(1);
            return false;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 gives 0, below 0x800), surrogates, and values past
    // Unicode's end such as F4 90 80 80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        text.remove_prefix(1);
        return false;
    }
    text.remove_prefix(length);
    return true;
}

} // namespace

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        AppendUtf8(text, CodePointOf(static_cast<unsigned char>(byte)));
    }
    return text;
}

std::string Utf8ToWindows1252(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    while (!text.empty()) {
        char32_t cp = 0;
        // Every round removes at least one byte, so the loop ends. A well-formed character without
        // a byte costs one '?', a broken sequence one for each byte dropped.
        bytes += TakeCodePoint(text, cp) ? ByteOf(cp) : Unrepresentable;
    }
    return bytes;
}

} // namespace velmor
