// The shared tables' window and the games it sends, against the real server on loopback.

#include "run/game_log.h"
#include "tests/tables/bot.h"
#include "tests/tables/scratch_folder.h"
#include "tests/tables/server_process.h"
#include "ui/menu_window.h"
#include "ui/program.h"
#include "ui/shared_tables.h"
#include "ui/tables_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace velmor {
namespace {

using tables::PlayBotGame;
using tables::ScratchFolder;
using tables::ServerProcess;

// The games are played by the bot as fast as it can: the server's pace check is off.
ServerProcess StartServer(const std::filesystem::path& folder) {
    return ServerProcess(folder, "daily_secret = the test's\n",
                         {VELMOR_TABLES_PROGRAM, "--unchecked-pace"});
}

QUrl ServerAt(int port) {
    return {QString("http://127.0.0.1:%1").arg(port)};
}

// Waits for the answer of every call made so far, a bounded number of turns of the event loop.
template <typename Done> bool WaitFor(Done done) {
    for (int turn = 0; turn < 1000 && !done(); ++turn) {
        QTest::qWait(10);
    }
    return done();
}

// A game on a new session of the tables' server, played by the bot and ended.
void PlayOnSession(SharedTables& tables, int speed, int* played) {
    tables.openSession(
        speed, "all",
        [&tables, speed, played](const QString& session, std::uint64_t seed) {
            const GameLog game = PlayBotGame(speed, seed, 2);
            tables.gameEnded({tables.client().server().toString().toStdString(),
                              session.toStdString(), EncodeGameLog(game), speed, game.Score});
            *played = game.Score;
        },
        [](const TablesAnswer& answer) {
            ADD_FAILURE() << answer.Status << " " << answer.Error.toStdString();
        });
}

std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

TEST(TablesWindow, AGamePlayedOnASessionIsListedUnderThePublishedName) {
    ScratchFolder folder;
    ServerProcess server = StartServer(folder.path());
    SharedTables tables(ServerAt(server.port()), folder.path() / "Velmor.tables");
    TablesWindow window(tables, [] { return QString("Ana"); });
    auto* publish = window.findChild<QCheckBox*>();
    ASSERT_NE(publish, nullptr);
    EXPECT_FALSE(publish->isChecked());
    publish->click();
    ASSERT_TRUE(WaitFor([&] { return tables.keeping().Publish; }));

    int score = -1;
    PlayOnSession(tables, 1, &score);
    ASSERT_TRUE(WaitFor([&] { return score >= 0 && tables.keeping().Unsent.empty(); }));

    // The board is asked again when the speed is chosen again.
    auto* speed = window.findChild<QComboBox*>();
    speed->setCurrentIndex(1);
    speed->setCurrentIndex(0);
    auto* entries = window.findChild<QListWidget*>("Entries");
    ASSERT_TRUE(WaitFor([&] { return entries->count() == 1; }));
    EXPECT_TRUE(entries->item(0)->text().startsWith(QString("1. Ana – %1 (").arg(score)));

    // The listed game's log comes to be watched, whole.
    QSignalSpy watched(&window, &TablesWindow::watchRequested);
    entries->setCurrentRow(0);
    for (auto* button : window.findChildren<QPushButton*>()) {
        if (button->text() == "Assistir") {
            button->click();
        }
    }
    ASSERT_TRUE(WaitFor([&] { return watched.count() == 1; }));
    const GameLogReplay replay = ReplayGameLog(watched.at(0).at(0).toByteArray().toStdString());
    EXPECT_FALSE(replay.Fault);
    EXPECT_EQ(replay.Log.Score, score);
    EXPECT_EQ(server.stop(), 0);
}

TEST(TablesWindow, AGameEndedWhileTheServerIsDownIsSentOnceItIsBack) {
    ScratchFolder folder;
    const std::filesystem::path keepingFile = folder.path() / "Velmor.tables";
    std::string session;
    std::string log;
    int port = 0;
    {
        ServerProcess server = StartServer(folder.path());
        port = server.port();
        SharedTables tables(ServerAt(port), keepingFile);
        tables.openSession(
            2, "all",
            [&](const QString& id, std::uint64_t seed) {
                session = id.toStdString();
                log = EncodeGameLog(PlayBotGame(2, seed, 1));
            },
            [](const TablesAnswer&) { ADD_FAILURE(); });
        ASSERT_TRUE(WaitFor([&] { return !log.empty(); }));
        EXPECT_EQ(server.stop(), 0);
        tables.gameEnded({ServerAt(port).toString().toStdString(), session, log, 2, 10});
        // No answer comes: the game stays in the file.
        QTest::qWait(200);
        ASSERT_EQ(tables.keeping().Unsent.size(), 1U);
    }
    const auto kept = DecodeTablesKeeping(FileBytes(keepingFile));
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->Unsent.size(), 1U);
    EXPECT_EQ(kept->Unsent[0].Log, log);
    // The window tells which games wait.
    {
        SharedTables tables(QUrl("http://127.0.0.1:1"), keepingFile);
        TablesWindow window(tables, [] { return QString(); });
        bool told = false;
        for (auto* label : window.findChildren<QLabel*>()) {
            told = told || label->text() == "Partidas à espera do servidor: Médio 10";
        }
        EXPECT_TRUE(told);
    }
    // The server back on the same database, on another port: the test's own address for it.
    ServerProcess again = StartServer(folder.path());
    TablesKeeping moved = *kept;
    moved.Unsent[0].Server = ServerAt(again.port()).toString().toStdString();
    std::ofstream(keepingFile, std::ios::binary | std::ios::trunc) << EncodeTablesKeeping(moved);
    SharedTables tables(ServerAt(again.port()), keepingFile);
    tables.sendWaiting();
    ASSERT_TRUE(WaitFor([&] { return tables.keeping().Unsent.empty(); }));
    EXPECT_TRUE(DecodeTablesKeeping(FileBytes(keepingFile))->Unsent.empty());
    // Sent again by a copy that never heard the answer: answered as the first time, listed once.
    int answered = 0;
    tables.client().sendGame(QString::fromStdString(session), QByteArray::fromStdString(log),
                             [&](const TablesAnswer& answer) { answered = answer.Status; });
    ASSERT_TRUE(WaitFor([&] { return answered != 0; }));
    EXPECT_EQ(answered, 201);
    EXPECT_EQ(again.stop(), 0);
}

// A file of games waiting that cannot be written (a folder in its place): the game ended is told
// as not kept for a later run, and still waits for the server in this one.
TEST(TablesWindow, AGameThatCannotBeKeptForALaterRunIsToldSo) {
    ScratchFolder folder;
    const std::filesystem::path keepingFile = folder.path() / "Velmor.tables";
    std::filesystem::create_directory(keepingFile);
    SharedTables tables(QUrl("http://127.0.0.1:1"), keepingFile);
    EXPECT_TRUE(tables.gameEnded({"http://127.0.0.1:1", "session", "log", 2, 10}));
    EXPECT_EQ(tables.keeping().Unsent.size(), 1U);
}

template <typename Window> Window* Shown() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* shown = qobject_cast<Window*>(window); shown != nullptr && shown->isVisible()) {
            return shown;
        }
    }
    return nullptr;
}

// The menu window keeps its layout: the way to the tables is its right button's menu and a key,
// and only where a server is given.
TEST(TablesWindow, TheMenuOpensItByCtrlTOrItsRightButtonMenuWhereAServerIsGiven) {
    ScratchFolder folder;
    ServerProcess server = StartServer(folder.path());
    for (const bool withServer : {false, true}) {
        {
            Program program(folder.path() / "Velmor.dat", {}, 7);
            if (withServer) {
                program.playForTables(ServerAt(server.port()));
            }
            program.start();
            QCoreApplication::processEvents();
            auto* menu = Shown<MenuWindow>();
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->contextMenuPolicy(),
                      withServer ? Qt::ActionsContextMenu : Qt::DefaultContextMenu);
            EXPECT_EQ(menu->actions().size(), withServer ? 1 : 0);
            QTest::keyClick(menu, Qt::Key_T, Qt::ControlModifier);
            EXPECT_EQ(Shown<TablesWindow>() != nullptr, withServer);
            delete menu;
        }
        // The program's end takes its tables' window with it.
        EXPECT_EQ(Shown<TablesWindow>(), nullptr);
    }
    EXPECT_EQ(server.stop(), 0);
}

} // namespace
} // namespace velmor
