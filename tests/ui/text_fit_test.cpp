// Every text of both windows shows whole in its control, in every language and at the screen
// scale that QT_SCALE_FACTOR gives: each text's ink measured with the control's own font on the
// control's own screen, against the room the control gives it.
#include "look/layout.h"
#include "platform/sound.h"
#include "ui/game_window.h"
#include "ui/language.h"
#include "ui/menu_window.h"

#include "widget_walk.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace velmor {
namespace {

// What a control needs to show its text whole, and the room it has.
struct Fit {
    QSizeF needed;
    QSizeF room;
};

// The room for the text of each kind of control: a label's inside, a button's face inside its
// two-pixel edge; an option and a group frame need their own indicator and margins besides, as
// the style says.
std::optional<Fit> FitOf(const QWidget& control) {
    const QString text = OwnText(control);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Across, the letters' advance or their ink, whichever is less: the toolkit lays a text out
    // by its advance, and the ink, rounded outward to whole pixels, may pass the last letter's
    // advance by a pixel that stays blank. Down, the ink from the text's top: a line is taller
    // than its letters, and a title without descenders fills its label to the ink.
    const QFontMetricsF metrics(control.font(), &control);
    const QRectF ink = metrics.tightBoundingRect(text);
    const QSizeF textSize(
        std::min(metrics.horizontalAdvance(text), std::max(ink.right(), ink.width())),
        metrics.ascent() + ink.bottom());
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        return Fit{textSize, label->contentsRect().size()};
    }
    if (const auto* option = qobject_cast<const QRadioButton*>(&control)) {
        return Fit{QSizeF(option->sizeHint().width(), textSize.height()), option->size()};
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
        return Fit{QSizeF(group->minimumSizeHint().width(), textSize.height()), group->size()};
    }
    if (qobject_cast<const QPushButton*>(&control) != nullptr) {
        constexpr int Edge = layout::menu::Command1Edge.width;
        return Fit{textSize, QSizeF(control.width() - 2 * Edge, control.height() - 2 * Edge)};
    }
    return std::nullopt;
}

class TextFit : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_state.ScoreFile = std::filesystem::path(m_folder.path().toStdString()) / "Velmor.dat";
        m_state.Seed = 7;
        m_words.install();
    }

    // Checks every control with a text of a shown window.
    static void expectEveryTextFits(QWidget& window) {
        window.show();
        EXPECT_NEAR(window.devicePixelRatioF(),
                    qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble(), 1e-4);
        int measured = 0;
        for (const QWidget* control : window.findChildren<QWidget*>()) {
            const std::optional<Fit> fit = FitOf(*control);
            if (!fit) {
                continue;
            }
            ++measured;
            const std::string what = (window.objectName() + u'/' + control->objectName() +
                                      QStringLiteral(": ") + OwnText(*control))
                                         .toStdString();
            EXPECT_LE(fit->needed.width(), fit->room.width()) << what;
            EXPECT_LE(fit->needed.height(), fit->room.height()) << what;
        }
        EXPECT_GT(measured, 0);
    }

    ProgramState m_state;
    SoundPlayer m_sound;

private:
    QTemporaryDir m_folder;
    Translations m_words{GetParam()};
};

TEST_P(TextFit, InTheMenuWindow) {
    MenuWindow menu(m_state);
    expectEveryTextFits(menu);
}

TEST_P(TextFit, InTheGameWindow) {
    GameWindow game(m_state.Game, m_state.Random, m_state.Recorder, m_sound);
    expectEveryTextFits(game);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::Values("pt", "en"));

} // namespace
} // namespace velmor
