// The game window: its place, its controls, its timer, and its drawing: the layout pixel for
// pixel, the labels in their colours, and only the squares that changed repainted.
#include "core/game.h"
#include "ui/game_window.h"
#include "ui/layout_qt.h"

#include "game_window_fixture.h"
#include "window_text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace velmor {
namespace {

namespace game_layout = layout::game;

// Minimum and maximum size both equal the layout's size, which is what keeps the window from being
// resized. The flags agree with that: there is a minimize and a close button but no maximize
// button.
TEST_F(GameWindowTest, IsTheFixedWindowVelmorAtItsPlace) {
    EXPECT_EQ(m_window->objectName(), "Velmor");
    EXPECT_EQ(m_window->windowTitle(), Text(text::Title));
    const QRect place = ToQRect(game_layout::Place);
    EXPECT_EQ(m_window->geometry(), place);
    EXPECT_EQ(m_window->minimumSize(), place.size());
    EXPECT_EQ(m_window->maximumSize(), place.size());
    const Qt::WindowFlags flags = m_window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // With this attribute Qt deletes the window once a close is accepted, so code that holds a
    // pointer to it across a close needs one that notices, such as QPointer.
    EXPECT_TRUE(m_window->testAttribute(Qt::WA_DeleteOnClose));
    const QList<QSize> iconSizes = m_window->windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(32, 32)));
}

TEST_F(GameWindowTest, ControlsStandWhereTheLayoutPutsThem) {
    const struct {
        const char* name = nullptr;
        layout::Rect place;
    } controls[] = {
        {"Label1", game_layout::Label1},
        {"Label2", game_layout::Label2},
        {"Label3", game_layout::Label3},
        {"Shape4", game_layout::Shape4.place},
    };
    // Controls are found by object name, so renaming one breaks this lookup. geometry() is
    // relative to the control's parent, so the layout's coordinates match as long as that parent's
    // origin is the window's own.
    for (const auto& control : controls) {
        auto* widget = m_window->findChild<QWidget*>(QString::fromLatin1(control.name));
        // Stops the test here, since the next line dereferences the pointer.
        ASSERT_NE(widget, nullptr) << control.name;
        EXPECT_EQ(widget->geometry(), ToQRect(control.place)) << control.name;
    }
    EXPECT_EQ(m_window->findChild<QLabel*>("Label1")->text(), Text(text::Title));
    // The label is not a plain copy of the state: a new window sets Score to -10, and the label
    // still has to read 0.
    EXPECT_EQ(m_window->findChild<QLabel*>("Label3")->text(), "0");
}

// Qt sends keys to the widget that has the focus. If a child could take it, by a click or by Tab,
// the arrow keys would reach that child before the window.
TEST_F(GameWindowTest, NoControlTakesTheFocus) {
    for (QWidget* child : m_window->findChildren<QWidget*>()) {
        EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->objectName().toStdString();
    }
}

// The interval equals TickInterval here because no box has been opened. After a pause or a quit
// question the timer first runs for what was left of the period, so this check would not hold at
// that moment. A precise timer is asked for because Qt's default coarse one may stray by some five
// percent.
TEST_F(GameWindowTest, Timer1IsPreciseAndRunsAtTheGamesPeriod) {
    QTimer* timer = timer1();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_FALSE(timer->isSingleShot());
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(timer->interval(), m_state.TickInterval);
}

// Colours a few squares by hand, draws the window into an image and compares single pixels at the
// edges of each part, where a shift of one pixel shows.
TEST_F(GameWindowTest, RendersTheLayoutPixelForPixel) {
    const Color blue = Rgb(0, 0, 255);
    // Columns and rows count from 1, with row 1 at the bottom, while squares count from 0: (1, 1)
    // is square 0, (10, 1) is square 9 and (10, 25) is square 249. These are the squares probed
    // below.
    m_state.Shape1.setFill(CellIndex(1, 1), blue);
    m_state.Shape1.setFill(CellIndex(10, 1), blue);
    m_state.Shape1.setFill(CellIndex(10, 25), blue);
    m_state.Shape3.setFill(0, blue);
    m_state.Shape3.setFill(11, blue);
    // grab() has the window paint itself at once, so the window need not be on screen and no tick
    // is needed for the colours just set to appear.
    const QImage image = m_window->grab().toImage();
    const QColor green = ToQColor(game_layout::Background);
    const QColor white = ToQColor(EmptyColor);
    const QColor wall = ToQColor(game_layout::WallColor);
    const QColor edge = ToQColor(game_layout::Shape2.border);
    const QColor grey = ToQColor(game_layout::Shape2Fill);
    const QColor red = ToQColor(game_layout::Shape4.border);
    const QColor fill(Qt::blue);
    // The parts as the layout places them: the squares, the walls, the frames.
    const QRect window(QPoint(0, 0), ToQRect(game_layout::Place).size());
    // QRect's right() and bottom() are the last pixels inside: a rectangle 20 wide from x = 5 has
    // right() 24. So right() + 1 is the first pixel outside, and bottomRight() still belongs to
    // the square.
    const QRect first = CellSquare(0);
    const QRect bottomRight = CellSquare(9);
    const QRect topRight = CellSquare(249);
    const QRect empty = CellSquare(CellIndex(5, 10));
    const QRect left = ToQRect(game_layout::Line1);
    const QRect right = ToQRect(game_layout::Line2);
    const QRect floor = ToQRect(game_layout::Line3);
    // The walls are probed at the height of a cell in the middle of the well, and the floor below
    // that same cell, away from the corners where they meet.
    const int wallY = empty.center().y();
    const int floorX = empty.center().x();
    const QRect preview = ToQRect(game_layout::Shape2.place);
    const QPoint previewMiddle = preview.center();
    // The thickness decides where frame turns into fill: with a line of 3, the rows top to top + 2
    // show the border colour and top + 3 is the first row of fill.
    const int previewLine = game_layout::Shape2.line;
    const QRect score = ToQRect(game_layout::Shape4.place);
    const QPoint scoreMiddle = score.center();
    const int scoreLine = game_layout::Shape4.line;
    const QRect scoreLabel = ToQRect(game_layout::Label3);
    const struct {
        QPoint at;
        QColor color;
        const char* what = nullptr;
    } probes[] = {
        {window.topLeft(), green, "background, top left"},
        {window.bottomRight(), green, "background, bottom right"},
        {first.topLeft(), white, "Shape1(0) border, top left"},
        {first.topLeft() + QPoint(1, 1), fill, "Shape1(0) fill"},
        {first.bottomRight() - QPoint(1, 1), fill, "Shape1(0) fill, bottom right"},
        {first.bottomRight(), white, "Shape1(0) border, bottom right"},
        {bottomRight.topLeft() + QPoint(1, 1), fill, "Shape1(9) fill"},
        {bottomRight.bottomRight(), white, "Shape1(9) border"},
        {topRight.topLeft() + QPoint(1, 1), fill, "Shape1(249) fill"},
        {topRight.bottomRight(), white, "Shape1(249) border"},
        {empty.center(), white, "an empty cell"},
        {{left.left(), wallY}, wall, "left wall"},
        {{left.right(), wallY}, wall, "left wall"},
        {{left.left() - 1, wallY}, green, "outside the left wall"},
        {{right.left(), wallY}, wall, "right wall"},
        {{right.right(), wallY}, wall, "right wall"},
        {{right.right() + 1, wallY}, green, "outside the right wall"},
        {{floorX, floor.top()}, wall, "floor"},
        {{floorX, floor.bottom()}, wall, "floor"},
        {{floorX, floor.bottom() + 1}, green, "below the floor"},
        {{previewMiddle.x(), preview.top()}, edge, "preview frame, top edge"},
        {{previewMiddle.x(), preview.top() + previewLine - 1}, edge, "preview frame, top edge"},
        {{previewMiddle.x(), preview.top() + previewLine}, grey, "preview frame fill"},
        {{preview.left(), previewMiddle.y()}, edge, "preview frame, left edge"},
        {{preview.right(), previewMiddle.y()}, edge, "preview frame, right edge"},
        {{previewMiddle.x(), preview.bottom()}, edge, "preview frame, bottom edge"},
        {preview.topLeft(), green, "outside the preview frame's rounded corner"},
        {PreviewSquare(0).topLeft(), grey, "Shape3(0) border"},
        {PreviewSquare(0).topLeft() + QPoint(1, 1), fill, "Shape3(0) fill"},
        {PreviewSquare(11).bottomRight() - QPoint(1, 1), fill, "Shape3(11) fill"},
        {PreviewSquare(11).bottomRight(), grey, "Shape3(11) border"},
        {{scoreMiddle.x(), score.top()}, red, "score frame, top edge"},
        {{scoreMiddle.x(), score.top() + scoreLine - 1}, red, "score frame, top edge"},
        {{score.left(), scoreMiddle.y()}, red, "score frame, left edge"},
        {{score.left() + scoreLine - 1, scoreMiddle.y()}, red, "score frame, left edge"},
        {{score.right(), scoreMiddle.y()}, red, "score frame, right edge"},
        {{scoreMiddle.x(), score.bottom()}, red, "score frame, bottom edge"},
        {{scoreLabel.right() - scoreLine - 2, scoreMiddle.y()},
         green,
         "score label, right of the text"},
    };
    // The checks go on after a failure, so one run names each wrong point.
    for (const auto& probe : probes) {
        EXPECT_EQ(pixel(image, probe.at.x(), probe.at.y()), probe.color)
            << probe.what << " at " << probe.at.x() << "," << probe.at.y();
    }
}

// The text of a label shows in its colour within the label's own place.
TEST_F(GameWindowTest, LabelsShowTheirTextsInTheirColours) {
    const QImage image = m_window->grab().toImage();
    // Counts the pixels of exactly this colour, both edges included. Pixels blended at the rim of
    // a letter do not count, so the limits below are well under the full area of a text.
    const auto count = [&](const QRect& area, const QColor& color) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                n += image.pixelColor(x, y) == color ? 1 : 0;
            }
        }
        return n;
    };
    // Inside the score's frame: the score "0" at its left, and nothing from its middle to the end
    // of the label.
    const int line = game_layout::Shape4.line;
    // Taking the line's thickness off each side keeps the frame's own pixels out of the count; a
    // line of 2 makes the area 4 narrower and 4 lower.
    const QRect inside = ToQRect(game_layout::Shape4.place).adjusted(line, line, -line, -line);
    const QColor red = ToQColor(*game_layout::Label3Look.color);
    EXPECT_GT(count(QRect(inside.topLeft(), QSize(50, inside.height())), red), 200)
        << "the score 0";
    EXPECT_EQ(count(QRect(QPoint(inside.center().x() - 8, inside.top()),
                          QPoint(ToQRect(game_layout::Label3).right() - 1, inside.bottom())),
                    red),
              0)
        << "nothing right of the score";
    const QRect title = ToQRect(game_layout::Label1);
    const QColor navy = ToQColor(*game_layout::Label1Look.color);
    EXPECT_GT(count(title, navy), 2000) << "the title";
    // The whole title fits its label: its last letter ends before the label does.
    const QRect window(QPoint(0, 0), ToQRect(game_layout::Place).size());
    // The strip begins on the label's last column, not one past it, so a title that runs right up
    // to the edge of its label fails as well as one that spills over.
    EXPECT_EQ(
        count(QRect(QPoint(title.right(), title.top()), QPoint(window.right(), title.bottom())),
              navy),
        0)
        << "the title's right end";
    EXPECT_GT(count(ToQRect(game_layout::Label2), Qt::black), 20) << "the credit line";
}

// The squares whose colour differs between two moments of the game.
QRegion ChangedSquares(const std::vector<Color>& before, const std::vector<Color>& after,
                       QRect (*square)(int)) {
    // Joins the changed squares into one region. Both lists must have the same length, as each
    // index of the first is read in the second. The number of squares cannot be read back from the
    // result, because neighbours share a border line and merge.
    QRegion changed;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            changed += square(static_cast<int>(i));
        }
    }
    return changed;
}

// Copies the colours out, since the game changes the surface in place and a reference would show
// the new colours on both sides of a comparison.
template <std::size_t N> std::vector<Color> Fills(const Surface<N>& surface) {
    std::vector<Color> fills;
    for (std::size_t i = 0; i < N; ++i) {
        fills.push_back(surface.fill(i));
    }
    return fills;
}

TEST_F(GameWindowTest, TicksAndKeysRepaintOnlyTheSquaresThatChanged) {
    PaintRecorder recorder;
    showAndSettle(recorder);
    const struct {
        const char* name;
        std::function<void()> act;
    } steps[] = {
        {"first tick, the first piece comes in", [this] { tick(); }},
        {"tick", [this] { tick(); }},
        {"Left", [this] { QTest::keyClick(m_window, Qt::Key_Left); }},
        {"Right", [this] { QTest::keyClick(m_window, Qt::Key_Right); }},
        {"Up", [this] { QTest::keyClick(m_window, Qt::Key_Up); }},
        {"Down", [this] { QTest::keyClick(m_window, Qt::Key_Down); }},
        {"tick, the next piece comes in", [this] { tick(); }},
    };
    // A new piece rewrites the whole preview, so there only what changed must be among what
    // was repainted; in the well the two are the same.
    const QRegion previewArea(ToQRect(game_layout::Shape2.place));
    // The steps build on each other and their order matters: Down drops the piece, and only then
    // does the last tick bring in the next one.
    for (const auto& step : steps) {
        const std::vector<Color> cells = Fills(m_state.Shape1);
        const std::vector<Color> preview = Fills(m_state.Shape3);
        step.act();
        const QRegion changedCells = ChangedSquares(cells, Fills(m_state.Shape1), CellSquare);
        const QRegion changedPreview =
            ChangedSquares(preview, Fills(m_state.Shape3), PreviewSquare);
        // A step that changed nothing in the well would leave nothing to compare.
        ASSERT_FALSE(changedCells.isEmpty()) << step.name;
        // Repaints arrive only while events are processed. qWaitFor processes them until something
        // has been recorded, and fails the step if its time runs out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.painted.isEmpty(); })) << step.name;
        // Outside the preview the match must be exact, so a missing square fails as much as an
        // extra one.
        EXPECT_EQ(recorder.painted - previewArea, changedCells) << step.name;
        // Intersecting with the changed squares gives them back unaltered only if all of them were
        // painted. When the preview did not change, both sides are empty and the check holds.
        EXPECT_EQ(recorder.painted & changedPreview, changedPreview) << step.name;
        // Cleared for the next step; otherwise its wait would end at once on this step's paint.
        recorder.painted = QRegion();
    }
}

// A page that keeps the rectangles filled on it.
class FillRecorder final : public QPaintDevice {
public:
    const std::vector<QRect>& filled() const { return m_engine.filled; }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    // The painter asks its device for size and resolution. The size is the window's own, and
    // logical and physical resolution agree.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return game_layout::Place.width;
        case PdmHeight:
            return game_layout::Place.height;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    struct Engine final : QPaintEngine {
        // Claiming all features makes the painter hand its calls over as they are instead of
        // working them out itself. Rectangles therefore arrive in the window's coordinates, even
        // when render() shifts a region to the page's corner, and can be compared with CellSquare.
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // Clipping is among the state ignored here, so a rectangle is recorded even where the clip
        // would hide it. That shows what the window tries to draw, not merely which pixels would
        // change.
        void updateState(const QPaintEngineState&) override {}
        void drawRects(const QRect* rects, int count) override {
            filled.insert(filled.end(), rects, rects + count);
        }
        // The painter may pass whole or fractional rectangles, so both forms are kept. Rounding
        // leaves whole-numbered ones unchanged.
        void drawRects(const QRectF* rects, int count) override {
            for (int i = 0; i < count; ++i) {
                filled.push_back(rects[i].toRect());
            }
        }
        void drawPath(const QPainterPath&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        Type type() const override { return User; }
        std::vector<QRect> filled;
    };
    // Mutable because paintEngine() is const yet must return an engine that the painter can
    // change.
    mutable Engine m_engine;
};

// The well's squares that a paint of the region fills, known by their insides.
int SquaresPainted(QWidget& window, const QRegion& region) {
    FillRecorder page;
    // Empty flags leave out the window's background and its child widgets, so only the window's
    // own painting of the region is recorded.
    window.render(&page, QPoint(), region, QWidget::RenderFlags());
    int squares = 0;
    for (int k = 0; k < WellColumns * WellRows; ++k) {
        // Matches the fill, one pixel inside the border on each side: a square of 10 by 10 is
        // looked for as 8 by 8. A square filled twice counts twice.
        squares += static_cast<int>(
            std::ranges::count(page.filled(), CellSquare(k).adjusted(1, 1, -1, -1)));
    }
    return squares;
}

// Neighbouring squares share a border line, so the region of the changed squares touches the
// squares around them too: only the changed ones are painted. The same region once more, as
// when that part of the window is uncovered, paints every square it touches.
TEST_F(GameWindowTest, APaintOfTheChangedSquaresPaintsThoseAlone) {
    tick();
    // Painted for its effect, with the count unused: the first tick's changes are then already
    // drawn, and the second tick's are the only ones outstanding.
    SquaresPainted(*m_window, m_window->rect());
    const std::vector<Color> before = Fills(m_state.Shape1);
    tick();
    const std::vector<Color> after = Fills(m_state.Shape1);
    const QRegion changed = ChangedSquares(before, after, CellSquare);
    int changedCount = 0;
    int touched = 0;
    for (std::size_t k = 0; k < before.size(); ++k) {
        changedCount += before[k] != after[k] ? 1 : 0;
        // Counts the squares that share at least one pixel with the region, which takes in
        // unchanged neighbours along a common border line.
        touched += changed.intersects(CellSquare(static_cast<int>(k))) ? 1 : 0;
    }
    ASSERT_GT(changedCount, 0);
    // If no unchanged square were touched, the two paints below would expect the same number and
    // could not be told apart.
    ASSERT_GT(touched, changedCount);
    // These two calls differ only in their order. The first uses up the outstanding changes, so
    // the second finds none and has to fill each square the region touches. Another paint or tick
    // between them would spoil the counts.
    EXPECT_EQ(SquaresPainted(*m_window, changed), changedCount);
    EXPECT_EQ(SquaresPainted(*m_window, changed), touched);
}

} // namespace
} // namespace velmor
