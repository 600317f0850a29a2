#include "ui/language.h"

#include "scores/score_messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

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

// The language part of a locale name: "pt" of "pt_BR.UTF-8", "en" of "en@shaw".
std::string LanguageCode(std::string_view locale) {
    return std::string(locale.substr(0, locale.find_first_of("_.@")));
}

bool IsPlainLocale(std::string_view locale) {
    const std::string code = LanguageCode(locale);
    return code.empty() || code == "C" || code == "POSIX";
}

// The toolkit's translation file for a language; the game's Portuguese is Brazil's.
QString ToolkitFile(std::string_view language) {
    return QStringLiteral("qtbase_") + QString::fromStdString(language == SourceLanguage
                                                                  ? std::string("pt_BR")
                                                                  : std::string(language));
}

std::string_view Variable(const char* name) {
    const char* value = std::getenv(name); // NOLINT(concurrency-mt-unsafe): read before any thread
    return value != nullptr ? std::string_view(value) : std::string_view();
}

// A text of the rules (the score file's messages) in the language the application has installed.
std::string InInstalledLanguage(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
}

} // namespace

std::string ChooseLanguage(const DesktopLanguages& desktop, const std::vector<std::string>& have) {
    std::string_view locale = desktop.lcAll;
    for (const std::string_view next : {desktop.lcMessages, desktop.lang}) {
        locale = locale.empty() ? next : locale;
    }
    if (IsPlainLocale(locale)) {
        return std::string(SourceLanguage);
    }
    std::vector<std::string> wanted;
    for (std::string_view list = desktop.language; !list.empty();) {
        const std::size_t end = std::min(list.find(':'), list.size());
        wanted.push_back(LanguageCode(list.substr(0, end)));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    wanted.push_back(LanguageCode(locale));
    for (const std::string& code : wanted) {
        if (code == SourceLanguage || std::ranges::find(have, code) != have.end()) {
            return code;
        }
    }
    return "en";
}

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

DesktopLanguages EnvironmentLanguages() {
    return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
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

void Translations::install() {
    QCoreApplication::installTranslator(&m_toolkit);
    QCoreApplication::installTranslator(&m_game);
    SpeakMessagesIn(&InInstalledLanguage);
}

} // namespace velmor
