// The menu window on a screen of the scale that QT_SCALE_FACTOR gives: its picture and title are
// drawn for the screen's own pixels, not enlarged from their own size.
#include "assets/art.h"
#include "ui/menu_window.h"
#include "ui/program_icon.h"

#include <QGuiApplication>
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
        // Drawn before any text is painted, as the program draws them for its first menu.
        m_picture =
            drawPiecesPicture(qApp->devicePixelRatio()).convertToFormat(QImage::Format_ARGB32);
        m_title = drawTitle(qApp->devicePixelRatio()).convertToFormat(QImage::Format_ARGB32);
        m_menu = std::make_unique<MenuWindow>(m_state);
        m_menu->show();
        m_ratio = m_menu->devicePixelRatioF();
        m_shot = m_menu->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // What the window shows of `control`, in device pixels; a fractional edge is left out.
    QImage shown(const char* control) const {
        const QRect place = m_menu->findChild<QLabel*>(control)->geometry();
        return m_shot.copy(
            QRectF(QPointF(place.topLeft()) * m_ratio, QSizeF(place.size()) * m_ratio)
                .toAlignedRect()
                .adjusted(0, 0, -1, -1));
    }

    ProgramState m_state;
    QImage m_picture;
    QImage m_title;
    std::unique_ptr<MenuWindow> m_menu;
    qreal m_ratio = 1;
    QImage m_shot;

private:
    QTemporaryDir m_folder;
};

TEST_F(MenuAtScreenScale, RunsAtTheScaleAsked) {
    EXPECT_EQ(m_ratio, qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
}

TEST_F(MenuAtScreenScale, ShowsThePictureAsDrawnForEveryDevicePixel) {
    const QImage picture = shown("Image1");
    EXPECT_EQ(picture, m_picture.copy(picture.rect()));
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    }
    EXPECT_EQ(colours.size(), 5u);
}

// The title has no background: where it is drawn, the window shows exactly its pixels.
TEST_F(MenuAtScreenScale, ShowsTheTitleAsDrawnForEveryDevicePixel) {
    const QImage title = shown("MSWordArt1");
    const QImage& drawn = m_title;
    int differing = 0;
    int covered = 0;
    // The credit line and the links lie over the title's lower half.
    const int above = int(80 * m_ratio);
    for (int y = 0; y < above; ++y) {
        for (int x = 0; x < title.width(); ++x) {
            if (qAlpha(drawn.pixel(x, y)) == 255) {
                ++covered;
                differing += title.pixel(x, y) != drawn.pixel(x, y);
            }
        }
    }
    EXPECT_GT(covered, 0);
    EXPECT_EQ(differing, 0);
}

TEST_F(MenuAtScreenScale, OffersTheIconAtEveryInstalledSize) {
    const QList<QSize> sizes = m_menu->windowIcon().availableSizes();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
}

} // namespace
} // namespace velmor
