#include "ui/layout_qt.h"
#include "ui/window_place.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

// The game window's place from its layout, and the menu's.
constexpr QRect Game = ToQRect(layout::game::Place);
constexpr QRect Menu = ToQRect(layout::menu::Place);

TEST(FitInArea, MovesAWindowTheLeastThatPutsItOnTheScreen) {
    const struct {
        const char* what = nullptr;
        QRect place;
        QRect area;
        QPoint opensAt;
        qreal scale = 1;
    } cases[] = {
        {"game on an ordinary screen", Game, QRect(0, 0, 1280, 1024), Game.topLeft()},
        {"menu on an ordinary screen", Menu, QRect(0, 0, 1280, 1024), Menu.topLeft()},
        {"game just fitting", Game, QRect(QPoint(0, 0), Game.bottomRight()), Game.topLeft()},
        // 1280 x 1024 at scale 2 gives 640 x 512 for windows.
        {"game at scale 2", Game, QRect(0, 0, 640, 512),
         QPoint(640 - Game.width(), 512 - Game.height())},
        {"menu at scale 2", Menu, QRect(0, 0, 640, 512), Menu.topLeft()},
        {"too far right only", Game, QRect(0, 0, 700, 1024), QPoint(700 - Game.width(), Game.y())},
        {"too low only", Game, QRect(0, 0, 1280, 500), QPoint(Game.x(), 500 - Game.height())},
        // At scale 3 neither window fits: the top-left corner stays on the screen.
        {"game at scale 3", Game, QRect(0, 0, 426, 341), QPoint(0, 0)},
        {"menu at scale 3", Menu, QRect(0, 0, 426, 341), QPoint(0, 0)},
        {"wider only", Menu, QRect(0, 0, 500, 1024), QPoint(0, Menu.y())},
        {"panel above and left", Game, QRect(200, 160, 1080, 864), QPoint(200, 160)},
        {"panel below", Game, QRect(0, 0, 1280, 540), QPoint(Game.x(), 540 - Game.height())},
        {"second screen to the right", Game, QRect(1280, 0, 1920, 1080), QPoint(1280, Game.y())},
        {"too large beside a panel", Game, QRect(40, 30, 400, 300), QPoint(40, 30)},
        // 1024 x 768 at scale 1.5 gives 683 x 512 for windows, rounded up from 682.67: the game
        // window of 818 x 626 screen pixels (817.5 x 625.5 rounded up) ends at the screen's edges.
        {"game on 1024 x 768 at scale 1.5", Game, QRect(0, 0, 683, 512), QPoint(137, 94), 1.5},
        {"menu on 1024 x 768 at scale 1.5", Menu, QRect(0, 0, 683, 512), Menu.topLeft(), 1.5},
        {"game at scale 2, counted in pixels", Game, QRect(0, 0, 640, 512),
         QPoint(640 - Game.width(), 512 - Game.height()), 2},
        {"game at scale 3", Game, QRect(0, 0, 427, 341), QPoint(0, 0), 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitInArea(c.place, c.area, c.scale), QRect(c.opensAt, c.place.size())) << c.what;
    }
}

// On the screen's own pixels, as the toolkit rounds them, a window moved to fit lies wholly on the
// screen: its start and its length each rounded to the nearest pixel.
TEST(FitInArea, AWindowThatFitsEndsWithinTheScreensPixels) {
    const struct {
        QSize screen;
        qreal scale = 1;
    } screens[] = {{{1024, 768}, 1.5},
                   {{1366, 768}, 1.25},
                   {{1280, 800}, 1.75},
                   {{1920, 1080}, 1.5},
                   {{1280, 1024}, 2}};
    for (const auto& s : screens) {
        const QRect area(QPoint(0, 0), (QSizeF(s.screen) / s.scale).toSize());
        const QRect place = FitInArea(Game, area, s.scale);
        const QRectF pixels(QPointF(place.topLeft()) * s.scale, QSizeF(place.size()) * s.scale);
        const QRect shown(pixels.topLeft().toPoint(), pixels.size().toSize());
        EXPECT_TRUE(QRect(QPoint(0, 0), s.screen).contains(shown))
            << s.screen.width() << "x" << s.screen.height() << " at " << s.scale;
    }
}

} // namespace
} // namespace velmor
