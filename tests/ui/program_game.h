#pragma once

#include "ui/game_window.h"
#include "ui/menu_window.h"
#include "ui/program.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace velmor::test {

// The visible top-level window of a kind, or none.
template <typename Window> Window* ShownWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<Window*>(window); found != nullptr && found->isVisible()) {
            return found;
        }
    }
    return nullptr;
}

// One game played from the menu to its end, by the same keys from the same seed, with the score
// file given; the windows go with the program afterwards.
inline void PlayOneGame(const std::filesystem::path& scoreFile) {
    Program program(scoreFile, {}, 11);
    program.start();
    QCoreApplication::processEvents();
    QPointer<MenuWindow> menu = ShownWindow<MenuWindow>();
    if (menu == nullptr) {
        ADD_FAILURE() << "no menu";
        return;
    }
    menu->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("Joé"));
    menu->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    auto* game = ShownWindow<GameWindow>();
    if (game == nullptr) {
        ADD_FAILURE() << "no game";
        return;
    }
    // Only the test moves the game on: its own timer never gets to run.
    auto* timer = game->findChild<QTimer*>(QStringLiteral("Timer1"));
    for (int move = 0; move < 2000 && game->isVisible(); ++move) {
        timer->stop();
        QMetaObject::invokeMethod(timer, "timeout");
        if (game->isVisible()) {
            QTest::keyClick(game, move % 3 == 0 ? Qt::Key_Left : Qt::Key_Down);
        }
    }
    EXPECT_FALSE(game->isVisible()) << "the game never ended";
    // The windows go with the program whose values they show.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        delete window;
    }
}

} // namespace velmor::test
