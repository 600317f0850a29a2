#include "run/language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmor {
namespace {

const std::vector<std::string> Translated{"en"};

TEST(ChooseLanguage, GivesThePlayersFirstLanguageThatVelmorHasElseEnglish) {
    const struct {
        std::vector<std::string> preferred;
        const char* language;
    } cases[] = {
        // As a browser or Windows lists them.
        {{"pt-BR", "en-US"}, "pt"},
        {{"en-US", "pt-BR"}, "en"},
        {{"PT"}, "pt"},
        {{"fr-FR", "fr"}, "en"},
        {{"fr-FR", "de", "pt-PT"}, "pt"},
        {{"zh-Hant-TW", "en-GB"}, "en"},
        {{}, "en"},
        {{""}, "en"},
        // As a Unix desktop names them.
        {{"pt_BR.UTF-8"}, "pt"},
        {{"de_DE.UTF-8", "en_GB@euro"}, "en"},
    };
    for (const auto& c : cases) {
        std::string list;
        for (const std::string& tag : c.preferred) {
            list += tag + " ";
        }
        EXPECT_EQ(ChooseLanguage(c.preferred, Translated), c.language) << list;
    }
}

TEST(ListItems, LeavesEmptyItemsOut) {
    const struct {
        const char* list;
        std::vector<std::string> items;
    } cases[] = {
        {"de::pt", {"de", "pt"}}, {":de:", {"de"}}, {"pt", {"pt"}}, {"::", {}}, {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ListItems(c.list, ':'), c.items) << '"' << c.list << '"';
    }
}

TEST(ChooseLanguage, FollowsTheUnixDesktopsLanguages) {
    const struct {
        DesktopLanguages desktop;
        const char* language = nullptr;
    } cases[] = {
        {{"", "", "", ""}, "pt"},
        {{"", "", "", "C"}, "pt"},
        {{"", "", "", "C.UTF-8"}, "pt"},
        {{"", "", "", "POSIX"}, "pt"},
        {{"", "", "", "pt_BR.UTF-8"}, "pt"},
        {{"", "", "", "pt_PT.UTF-8"}, "pt"},
        {{"", "", "", "en_US.UTF-8"}, "en"},
        {{"", "", "", "en_GB@euro"}, "en"},
        // A language the game does not have gets English.
        {{"", "", "", "de_DE.UTF-8"}, "en"},
        {{"de:fr", "", "", "de_DE.UTF-8"}, "en"},
        // LANGUAGE's list in its order, before the locale.
        {{"de:pt_BR:en", "", "", "de_DE.UTF-8"}, "pt"},
        {{"en:pt", "", "", "pt_BR.UTF-8"}, "en"},
        {{"de::", "", "", "pt_BR.UTF-8"}, "pt"},
        // The locale is LC_ALL's, else LC_MESSAGES', else LANG's.
        {{"", "en_US.UTF-8", "pt_BR.UTF-8", "pt_BR.UTF-8"}, "en"},
        {{"", "", "en_US.UTF-8", "pt_BR.UTF-8"}, "en"},
        {{"", "", "pt_BR.UTF-8", "en_US.UTF-8"}, "pt"},
        {{"", "C", "en_US.UTF-8", "en_US.UTF-8"}, "pt"},
        // Under the plain locale LANGUAGE is not looked at, as the desktop's own programs do.
        {{"en", "", "", ""}, "pt"},
        {{"en", "", "", "C.UTF-8"}, "pt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseLanguage(PreferredLanguages(c.desktop), Translated), c.language)
            << "LANGUAGE=" << c.desktop.language << " LC_ALL=" << c.desktop.lcAll
            << " LC_MESSAGES=" << c.desktop.lcMessages << " LANG=" << c.desktop.lang;
    }
}

} // namespace
} // namespace velmor
