/*
 * Turns what a system says of its languages into one language code. PreferredLanguages settles
 * which locale counts, splits the LANGUAGE list with ListItems and puts the locale last;
 * ChooseLanguage can then walk that order, cutting each tag to a lower-case code before comparing
 * it. Nothing is kept between calls.
 */
#include "run/language.h"

#include <algorithm>
#include <cctype>

namespace velmor {

namespace {

// The language part of a tag or a locale name: "pt" of "pt-BR", "pt_BR.UTF-8" and "PT".
std::string LanguageCode(std::string_view tag) {
    std::string code(tag.substr(0, tag.find_first_of("-_.@")));
    // The page's standard library has no ranges: plain algorithms serve every front-end.
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return code;
}

bool IsPlainLocale(std::string_view locale) {
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    return code.empty() || code == "C" || code == "POSIX";
}

} // namespace

std::string ChooseLanguage(const std::vector<std::string>& preferred,
                           const std::vector<std::string>& translated) {
    for (const std::string& tag : preferred) {
        std::string code = LanguageCode(tag);
        // The entries of translated are compared as they stand, so only bare lower-case codes such
        // as "fr" can match.
        if (code == SourceLanguage ||
            std::find(translated.begin(), translated.end(), code) != translated.end()) {
            return code;
        }
    }
    return "en";
}

std::vector<std::string> ListItems(std::string_view list, char separator) {
    std::vector<std::string> items;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(separator), list.size());
        if (end > 0) {
            items.emplace_back(list.substr(0, end));
        }
        // At the last item end equals the list's size, so end + 1 would overrun it; the bound
        // empties the view and ends the loop.
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return items;
}

std::vector<std::string> PreferredLanguages(const DesktopLanguages& desktop) {
    std::string_view locale = desktop.lcAll;
    for (const std::string_view next : {desktop.lcMessages, desktop.lang}) {
        locale = locale.empty() ? next : locale;
    }
    // LANGUAGE is not consulted here: with LANG "C.UTF-8" and LANGUAGE "fr" the answer is still
    // "pt".
    if (IsPlainLocale(locale)) {
        return {std::string(SourceLanguage)};
    }
    std::vector<std::string> preferred = ListItems(desktop.language, ':');
    preferred.emplace_back(locale);
    return preferred;
}

} // namespace velmor
