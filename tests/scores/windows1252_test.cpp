#include "scores/windows1252.h"

#include <gtest/gtest.h>

#include <string>

namespace velmor {
namespace {

TEST(Windows1252, EveryByteSequenceReadsAndWritesBackUnchanged) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) {
        everyByte += static_cast<char>(byte);
    }
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(everyByte)), everyByte);
}

struct Character {
    std::string Byte;
    std::string Utf8;
};

TEST(Windows1252, BytesAreTheCodePagesCharacters) {
    // The five bytes without a character of their own map to the control code of the same number.
    // The zero byte needs a counted string, as a literal would end at it.
    const Character cases[] = {
        {"A", "A"},         {"\xE3", "ã"},      {"\xE9", "é"},
        {"\xC7", "Ç"},      {"\x80", "€"},      {"\x93", "\u201C"},
        {"\x9F", "Ÿ"},      {"\xA0", "\u00A0"}, {"\xFF", "ÿ"},
        {"\x81", "\u0081"}, {"\x8D", "\u008D"}, {"\x8F", "\u008F"},
        {"\x90", "\u0090"}, {"\x9D", "\u009D"}, {std::string(1, '\0'), std::string(1, '\0')},
    };
    for (const auto& [byte, utf8] : cases) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(Windows1252ToUtf8(byte), utf8);
        EXPECT_EQ(Utf8ToWindows1252(utf8), byte);
    }
}

TEST(Windows1252, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
    const Character cases[] = {
        {"?", "Ω"},
        {"??", "日本"},
        {"a?b", "a\U0001F600b"},
        {"?", "\u0085"},
        {"?", "\xFF"},
        {"??", "\xC0\xAF"},
        {"??", "\xE2\x82"},
        {"???", "\xED\xA0\x80"},
        {"?A", "\xC3"
               "A"},
        // The first and last characters of each length, one mark each.
        {"?", "\u0080"},
        {"?", "\u07FF"},
        {"?", "\u0800"},
        {"?", "\uFFFD"},
        {"?", "\U00010000"},
        {"?", "\U0010FFFF"},
        // Ill-formed sequences, a mark for each byte: past the last character, the last
        // surrogate, an A in three bytes, a stray continuation byte leading four.
        {"????", "\xF4\x90\x80\x80"},
        {"???", "\xED\xBF\xBF"},
        {"???", "\xE0\x81\x81"},
        {"????", "\x81\x80\x80\x80"},
    };
    for (const auto& [bytes, utf8] : cases) {
        SCOPED_TRACE(::testing::PrintToString(utf8));
        EXPECT_EQ(Utf8ToWindows1252(utf8), bytes);
    }
}

} // namespace
} // namespace velmor
