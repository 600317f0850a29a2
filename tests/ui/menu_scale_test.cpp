// The menu window on a screen of the scale that QT_SCALE_FACTOR gives: its picture and title are
// drawn for the screen's own pixels and shown one to one, not enlarged from their own size.
#include "assets/art.h"
#include "look/layout.h"
#include "ui/menu_window.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace velmor {
namespace {

class MenuAtScreenScale : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_state.ScoreFile = std::filesystem::path(m_folder.path().toStdString()) / "Velmor.dat";
        m_state.Seed = 7;
        m_menu = std::make_unique<MenuWindow>(m_state);
        m_menu->show();
        m_ratio = m_menu->devicePixelRatioF();
        m_shot = m_menu->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    QLabel* label(const char* name) const { return m_menu->findChild<QLabel*>(name); }

    // The picture a label shows, as it was drawn.
    QImage drawn(const char* name) const {
        return label(name)->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // What the window shows of a label, in device pixels from the one its picture starts at (the
    // nearest to the label's corner); the last, partly covered row and column are left out.
    QImage shown(const char* name) const {
        const QRect place = label(name)->geometry();
        const QPoint corner = (QPointF(place.topLeft()) * m_ratio).toPoint();
        const QPoint end =
            (QPointF(place.topLeft() + QPoint(place.width(), place.height())) * m_ratio).toPoint();
        return m_shot.copy(QRect(corner, end - QPoint(2, 2)));
    }

    ProgramState m_state;
    std::unique_ptr<MenuWindow> m_menu;
    qreal m_ratio = 1;
    QImage m_shot;

private:
    QTemporaryDir m_folder;
};

TEST_F(MenuAtScreenScale, RunsAtTheScaleAsked) {
    EXPECT_NEAR(m_ratio, qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble(), 1e-4);
}

TEST_F(MenuAtScreenScale, ShowsThePictureAsDrawnForEveryDevicePixel) {
    const QImage picture = shown("Image1");
    EXPECT_EQ(drawn("Image1"), drawPiecesPicture(m_ratio).convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(picture, drawn("Image1").copy(picture.rect()));
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            colours.insert(picture.pixel(x, y));
        }
    }
    EXPECT_EQ(colours.size(), 5U);
}

// The title has no background: where it is drawn, the window shows exactly its pixels.
TEST_F(MenuAtScreenScale, ShowsTheTitleAsDrawnForEveryDevicePixel) {
    const QImage title = shown("MSWordArt1");
    const QImage letters = drawn("MSWordArt1");
    EXPECT_EQ(letters.devicePixelRatio(), m_ratio);
    const layout::Rect& place = layout::menu::MSWordArt1;
    EXPECT_EQ(letters.size(),
              QSize(std::ceil(place.width * m_ratio), std::ceil(place.height * m_ratio)));
    int differing = 0;
    int covered = 0;
    // The credit line and the links lie over the title's lower half.
    const int above = int((layout::menu::Label1.y - place.y) * m_ratio);
    for (int y = 0; y < above; ++y) {
        for (int x = 0; x < title.width(); ++x) {
            if (qAlpha(letters.pixel(x, y)) == 255) {
                ++covered;
                differing += title.pixel(x, y) != letters.pixel(x, y);
            }
        }
    }
    EXPECT_GT(covered, 0);
    EXPECT_EQ(differing, 0);
}

TEST_F(MenuAtScreenScale, OffersTheIconAtEveryInstalledSize) {
    const QList<QSize> sizes = m_menu->windowIcon().availableSizes();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
}

} // namespace
} // namespace velmor
