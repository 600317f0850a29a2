#include "ui/language.h"

#include "run/language.h"
#include "scores/score_messages.h"
#include "texts/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>

#include <algorithm>
#include <cstdlib>

namespace velmor {

namespace {

// The game's compiled translations live in its resources, one velmor_<code>.qm a language.
const QString TranslationsFolder = QStringLiteral(":/translations");
const QString GameFilePrefix = QStringLiteral("velmor_");

// The toolkit's own translations: installed with it, or on Windows carried in the program's
// resources beside the game's.
QString ToolkitTranslationsFolder() {
#ifdef _WIN32
    return TranslationsFolder;
#else
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

// The toolkit's translation file for a language; the game's Portuguese is Brazil's.
QString ToolkitFile(std::string_view language) {
    return QStringLiteral("qtbase_") + QString::fromStdString(language == SourceLanguage
                                                                  ? std::string("pt_BR")
                                                                  : std::string(language));
}

#ifndef _WIN32
std::string_view Variable(const char* name) {
    const char* value = std::getenv(name); // NOLINT(concurrency-mt-unsafe): read before any thread
    return value != nullptr ? std::string_view(value) : std::string_view();
}
#endif

// A text of the rules (the score file's messages) in the language the application has installed.
std::string InInstalledLanguage(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
}

} // namespace

std::vector<std::string> TranslatedLanguages() {
    std::vector<std::string> languages;
    // Every name is looked at here: the toolkit's name filters and sorting would bring in its
    // pattern matching and the locale's collation, together a good part of a megabyte, for a
    // handful of names.
    const QString suffix = QStringLiteral(".qm");
    for (const QString& file : QDir(TranslationsFolder).entryList(QDir::Files, QDir::Unsorted)) {
        if (file.startsWith(GameFilePrefix) && file.endsWith(suffix)) {
            languages.push_back(
                file.sliced(GameFilePrefix.size()).chopped(suffix.size()).toStdString());
        }
    }
    std::ranges::sort(languages);
    return languages;
}

std::vector<std::string> SystemLanguages() {
#ifdef _WIN32
    std::vector<std::string> languages;
    for (const QString& tag : QLocale::system().uiLanguages()) {
        languages.push_back(tag.toStdString());
    }
    return languages;
#else
    return PreferredLanguages(
        {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")});
#endif
}

Translations::Translations(std::string_view language) {
    if (language != SourceLanguage) {
        // Without the file the texts show as written.
        (void)m_game.load(GameFilePrefix + QString::fromStdString(std::string(language)),
                          TranslationsFolder);
    }
    // Without the file the toolkit's words show in English.
    (void)m_toolkit.load(ToolkitFile(language), ToolkitTranslationsFolder());
}

QString Translations::text(const char* context, const char* source) const {
    const QString translated = m_game.translate(context, source);
    return translated.isEmpty() ? QString::fromUtf8(source) : translated;
}

QString CreditLineText() {
    return QCoreApplication::translate(text::CreditLineContext, text::CreditLine);
}

void Translations::install() {
    QCoreApplication::installTranslator(&m_toolkit);
    QCoreApplication::installTranslator(&m_game);
    SpeakMessagesIn(&InInstalledLanguage);
}

} // namespace velmor
