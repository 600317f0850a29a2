#pragma once

#include <QTranslator>

#include <string>
#include <string_view>
#include <vector>

class QString;

namespace velmor {

// The languages the program carries translations for, from its resources.
std::vector<std::string> TranslatedLanguages();

// The player's languages in order of preference, as the system keeps them: a Unix desktop in its
// environment, Windows in the user interface languages the player chose.
std::vector<std::string> SystemLanguages();

// The credit line, which both windows show, in the language installed.
QString CreditLineText();

// The game's texts and the toolkit's own in one language. Made before the application exists, so
// that the command line speaks it too; installed into the application once it exists.
class Translations {
public:
    explicit Translations(std::string_view language);
    ~Translations() = default;
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;
    Translations(Translations&&) = delete;
    Translations& operator=(Translations&&) = delete;

    // A text of the game in this language, under the context it was marked with.
    [[nodiscard]] QString text(const char* context, const char* source) const;

    // Every window and the toolkit's own words speak this language from now on.
    void install();

private:
    QTranslator m_game;
    QTranslator m_toolkit;
};

} // namespace velmor
