#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// The texts are written in Portuguese: the game's own language, that needs no translation.
inline constexpr std::string_view SourceLanguage = "pt";

// The language Velmor speaks, as a code ("pt", "en"), for a player whose languages in order of
// preference are preferred: each a tag as the system gives it ("pt-BR", "en_US.UTF-8",
// "zh-Hant-TW", "fr"). The first whose language Velmor has, its own or one of translated, wins;
// a player none of whose languages it has gets English. The desktop, the Windows program and the
// page each ask this one rule, with the list their system keeps.
std::string ChooseLanguage(const std::vector<std::string>& preferred,
                           const std::vector<std::string>& translated);

// The items of a list that separator parts, empty ones left out: "de::pt" with ':' gives "de"
// and "pt". The systems hand their lists of languages so.
std::vector<std::string> ListItems(std::string_view list, char separator);

// What a Unix desktop's environment says of the player's languages.
struct DesktopLanguages {
    std::string_view language;   // LANGUAGE: languages in order of preference, separated by ':'
    std::string_view lcAll;      // LC_ALL
    std::string_view lcMessages; // LC_MESSAGES
    std::string_view lang;       // LANG
};

// The player's languages in order as a Unix desktop gives them. The messages' locale is the first
// of LC_ALL, LC_MESSAGES and LANG that is set; under "C", "POSIX" or none the desktop's programs
// speak as written, so Velmor speaks its own language. Otherwise LANGUAGE's entries come first,
// then the locale.
std::vector<std::string> PreferredLanguages(const DesktopLanguages& desktop);

} // namespace velmor
