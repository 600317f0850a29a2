#pragma once

#include <QTranslator>

#include <string>
#include <string_view>
#include <vector>

class QString;

namespace velmor {

// What the desktop says of the player's language, as the environment gives it.
struct DesktopLanguages {
    std::string_view language;   // LANGUAGE: languages in order of preference, separated by ':'
    std::string_view lcAll;      // LC_ALL
    std::string_view lcMessages; // LC_MESSAGES
    std::string_view lang;       // LANG
};

// The texts are written in Portuguese: the game's own language, that needs no translation.
inline constexpr std::string_view SourceLanguage = "pt";

// The language the game speaks, as a code ("pt", "en"), among the source language and those it
// has translations for. The messages' locale is the first of LC_ALL, LC_MESSAGES and LANG that is
// set; under "C", "POSIX" or none the game speaks its own language, as with no translation at all.
// Otherwise the first of LANGUAGE's entries and then the locale whose language the game has wins,
// and a desktop whose languages the game has none of gets English.
std::string ChooseLanguage(const DesktopLanguages& desktop, const std::vector<std::string>& have);

// The languages the program carries translations for, from its resources.
std::vector<std::string> TranslatedLanguages();

// The desktop's languages from this process's environment.
DesktopLanguages EnvironmentLanguages();

// The game's texts and the toolkit's own in one language. Made before the application exists, so
// that the command line speaks it too; installed into the application once it exists.
class Translations {
public:
    explicit Translations(std::string_view language);
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // A text of the game in this language, under the context it was marked with.
    [[nodiscard]] QString text(const char* context, const char* source) const;

    // Every window and the toolkit's own words speak this language from now on.
    void install();

private:
    QTranslator m_game;
    QTranslator m_toolkit;
};

} // namespace velmor
