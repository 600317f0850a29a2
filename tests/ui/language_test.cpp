// The game in the player's language: which language a desktop gets, every text of both windows in
// English, Portuguese and plain desktops as the game was written, the toolkit's own words in the
// same language, and a score file that never depends on the language.
#include "look/settings.h"
#include "run/language.h"
#include "texts/fill.h"
#include "ui/game_window.h"
#include "ui/language.h"
#include "ui/menu_window.h"
#include "ui/program.h"

#include "message_box_probe.h"
#include "program_game.h"
#include "widget_walk.h"
#include "window_text.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

namespace velmor {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> Translated{"en"};

TEST(ChooseLanguage, EveryLanguageOfTheBuildIsInTheProgram) {
    EXPECT_EQ(TranslatedLanguages(), Translated);
}

// A text that reads the same in every language: the game's name, its addresses, a number.
bool ReadsTheSameInEveryLanguage(QString text) {
    for (const char* name : {ContactMail, ContactHomepage, text::Title}) {
        text.remove(QString::fromUtf8(name));
    }
    return !text.contains(QRegularExpression(QStringLiteral("\\p{L}")));
}

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_state.ScoreFile = scoreFile();
        m_state.Seed = 7;
    }

    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            delete window;
        }
    }

    fs::path scoreFile() const { return fs::path(m_folder.path().toStdString()) / "Velmor.dat"; }

    // Every text of both windows, made anew in the language installed now.
    std::vector<ShownText> windowTexts() {
        MenuWindow menu(m_state);
        GameWindow game(m_state.Game, m_state.Random, m_state.Recorder, m_sound);
        std::vector<ShownText> texts = WalkTexts(menu);
        const std::vector<ShownText> gameTexts = WalkTexts(game);
        texts.insert(texts.end(), gameTexts.begin(), gameTexts.end());
        return texts;
    }

    // The words of the name box's context menu, as the toolkit gives them now.
    static QStringList contextMenuWords() {
        QLineEdit box;
        box.setText(QStringLiteral("Ana"));
        const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        QStringList words;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                words << action->text();
            }
        }
        return words;
    }

    ProgramState m_state;
    SoundPlayer m_sound;

private:
    QTemporaryDir m_folder;
};

// Each text pairs with the source's text of the same control: a text that reads the same in
// both is one that no language changes.
TEST_F(LanguageTest, InEnglishEveryTextOfBothWindowsIsTranslated) {
    const std::vector<ShownText> source = windowTexts();
    Translations english("en");
    english.install();
    const std::vector<ShownText> translated = windowTexts();

    ASSERT_EQ(translated.size(), source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const ShownText& before = source[i];
        const ShownText& after = translated[i];
        ASSERT_EQ(after.control + after.role, before.control + before.role);
        if (after.text == before.text) {
            EXPECT_TRUE(ReadsTheSameInEveryLanguage(before.text))
                << "untranslated: " << before.control.toStdString() << " "
                << before.role.toStdString() << ": " << before.text.toStdString();
        }
        EXPECT_FALSE(
            after.text.contains(QRegularExpression(QStringLiteral("[ãáâéêíóôõúçÃÁÉÍÓÚÇ]"))))
            << after.control.toStdString() << ": " << after.text.toStdString();
    }
}

TEST_F(LanguageTest, PortugueseAndPlainDesktopsShowTheTextsAsWritten) {
    const std::vector<ShownText> source = windowTexts();
    for (const char* lang : {"pt_BR.UTF-8", "pt_PT.UTF-8", "C", "C.UTF-8", "POSIX", ""}) {
        const std::string language =
            ChooseLanguage(PreferredLanguages({"", "", "", lang}), TranslatedLanguages());
        Translations words(language);
        words.install();
        const std::vector<ShownText> shown = windowTexts();
        ASSERT_EQ(shown.size(), source.size()) << lang;
        for (std::size_t i = 0; i < source.size(); ++i) {
            EXPECT_EQ(shown[i].text, source[i].text)
                << lang << " " << shown[i].control.toStdString();
        }
    }
}

// Every control stays at its place with its size; only the menu's labels that the layout sizes
// to their texts from their top-left corners take the size of the text.
TEST_F(LanguageTest, EveryControlKeepsItsPlaceAndSizeInEveryLanguage) {
    const auto places = [this] {
        MenuWindow menu(m_state);
        GameWindow game(m_state.Game, m_state.Random, m_state.Recorder, m_sound);
        std::map<QString, QRect> places;
        for (const QWidget* window : {static_cast<QWidget*>(&menu), static_cast<QWidget*>(&game)}) {
            for (const auto& [name, place] : WalkPlaces(*window)) {
                places[window->objectName() + u'/' + name] = place;
            }
        }
        for (const char* sizedToText : {"Velmor2/Label1", "Velmor2/lblMail", "Velmor2/Label3"}) {
            places[QString::fromLatin1(sizedToText)].setSize({});
        }
        return places;
    };
    const auto source = places();
    Translations english("en");
    english.install();
    const auto translated = places();
    ASSERT_EQ(translated.size(), source.size());
    for (const auto& [name, place] : source) {
        EXPECT_EQ(translated.at(name), place) << name.toStdString();
    }
}

// The toolkit's own menu of the name box: every word of it in the game's language, none left in
// the toolkit's English under Portuguese.
TEST_F(LanguageTest, TheNameBoxsContextMenuSpeaksTheGamesLanguage) {
    const QStringList toolkitEnglish = contextMenuWords();
    ASSERT_GE(toolkitEnglish.size(), 7) << toolkitEnglish.join(u", ").toStdString();
    {
        Translations english("en");
        english.install();
        EXPECT_EQ(contextMenuWords(), toolkitEnglish);
    }
    Translations portuguese("pt");
    portuguese.install();
    const QStringList words = contextMenuWords();
    ASSERT_EQ(words.size(), toolkitEnglish.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        EXPECT_NE(words[i], toolkitEnglish[i]) << toolkitEnglish[i].toStdString();
    }
    EXPECT_TRUE(words.first().startsWith(QStringLiteral("&Desfazer")))
        << words.join(u", ").toStdString();
}

// The boxes the game asks and tells with, each answered by its key: the quit question (Escape
// answers no), the pause and the empty name.
std::vector<SeenBox> BoxesOfTheGame(ProgramState& state, SoundPlayer& sound) {
    std::vector<SeenBox> seen;
    GameWindow game(state.Game, state.Random, state.Recorder, sound);
    const std::pair<std::function<void()>, Qt::Key> asked[] = {
        {[&game] { game.close(); }, Qt::Key_Escape},
        {[&game] { QTest::keyClick(&game, Qt::Key_P); }, Qt::Key_Return},
    };
    for (const auto& [ask, key] : asked) {
        const MessageBoxProbe probe(PressKey(key));
        ask();
        seen.push_back(probe.seen().value_or(SeenBox{}));
    }
    MenuWindow menu(state);
    menu.findChild<QLineEdit*>(QStringLiteral("Text1"))->clear();
    const MessageBoxProbe probe(PressKey(Qt::Key_Return));
    menu.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    seen.push_back(probe.seen().value_or(SeenBox{}));
    return seen;
}

// In English every box's text and every button that has words change; the title and the
// default answer stay.
TEST_F(LanguageTest, TheBoxesAskAndTellInEnglish) {
    const std::vector<SeenBox> source = BoxesOfTheGame(m_state, m_sound);
    Translations english("en");
    english.install();
    const std::vector<SeenBox> translated = BoxesOfTheGame(m_state, m_sound);

    ASSERT_EQ(translated.size(), source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        ASSERT_FALSE(source[i].text.isEmpty()) << "box " << i << " never came";
        EXPECT_NE(translated[i].text, source[i].text);
        EXPECT_EQ(translated[i].title, source[i].title);
        ASSERT_EQ(translated[i].buttons.size(), source[i].buttons.size());
        for (qsizetype b = 0; b < source[i].buttons.size(); ++b) {
            // "OK" is the same word in both.
            if (source[i].buttons[b] != Text(text::message_box::Ok)) {
                EXPECT_NE(translated[i].buttons[b], source[i].buttons[b]);
            }
        }
        EXPECT_EQ(translated[i].buttons.indexOf(translated[i].defaultButton),
                  source[i].buttons.indexOf(source[i].defaultButton));
    }
}

// The score file's messages, made by the rules, reach the player in English with their paths
// and reasons in place, and in Portuguese as they are written.
TEST_F(LanguageTest, TheScoreFilesMessagesSpeakThePlayersLanguage) {
    // The boxes of a damaged file and of a folder that cannot be made, in a folder of their own.
    const auto boxes = [this](const char* folder) {
        const fs::path home = scoreFile().parent_path() / folder;
        fs::create_directories(home);
        std::ofstream(home / "Velmor.dat", std::ios::binary) << "not a score file\r\n";
        std::ofstream(home / "blocked") << "a file where the folder should be";
        std::vector<std::string> texts;
        for (const fs::path& file :
             {home / "Velmor.dat", home / "blocked" / "Velmor" / "Velmor.dat"}) {
            const MessageBoxProbe probe(ClickButton(Text(text::message_box::Ok)));
            Program program(file, {}, 7);
            program.start();
            for (int round = 0; round < 12 && !probe.seen(); ++round) {
                QCoreApplication::processEvents();
            }
            texts.push_back(probe.seen() ? probe.seen()->text.toStdString() : std::string());
            for (QWidget* window : QApplication::topLevelWidgets()) {
                delete window;
            }
        }
        return std::pair{home, texts};
    };
    const auto [portugueseHome, portuguese] = boxes("pt");
    Translations english("en");
    english.install();
    const auto [englishHome, translated] = boxes("en");

    const fs::path damaged = portugueseHome / "Velmor.dat";
    EXPECT_EQ(portuguese[0],
              text::Filled(text::score_file::Damaged, {damaged.string()}) +
                  text::Filled(text::score_file::CopyKept, {damaged.string() + ".bak"}));
    const QString home = QString::fromStdString(englishHome.string());
    EXPECT_EQ(translated[0], QStringLiteral("The high score file %1/Velmor.dat is damaged. A copy "
                                            "was kept at %1/Velmor.dat.bak.")
                                 .arg(home)
                                 .toStdString());
    EXPECT_EQ(translated[1], QStringLiteral("The high scores could not be saved in "
                                            "%1/blocked/Velmor/Velmor.dat: a part of the path is "
                                            "not a folder.")
                                 .arg(home)
                                 .toStdString());
}

// One game played from the menu to its end: the score file it leaves.
std::string PlayOneGame(const fs::path& scoreFile) {
    test::PlayOneGame(scoreFile);
    std::ifstream file(scoreFile, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

TEST_F(LanguageTest, TheSameGameRecordsTheSameBytesInEveryLanguage) {
    const fs::path portugueseFile = scoreFile().parent_path() / "pt" / "Velmor.dat";
    const fs::path englishFile = scoreFile().parent_path() / "en" / "Velmor.dat";
    fs::create_directories(portugueseFile.parent_path());
    fs::create_directories(englishFile.parent_path());
    std::string portuguese;
    {
        Translations words("pt");
        words.install();
        portuguese = PlayOneGame(portugueseFile);
    }
    Translations words("en");
    words.install();
    const std::string english = PlayOneGame(englishFile);

    ASSERT_NE(portuguese.find("Jo\xE9\r\n"), std::string::npos) << portuguese;
    EXPECT_EQ(english, portuguese);
}

} // namespace
} // namespace velmor
