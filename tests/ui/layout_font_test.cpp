// The windows' fonts: where the named font is missing, its metric twin draws the texts in the
// version the game is made with, whatever other copies of it the system has.
#include "ui/layout_font.h"

#include <QByteArray>
#include <QRawFont>
#include <QString>
#include <QtEndian>
#include <gtest/gtest.h>

namespace velmor {
namespace {

// The major version of the face, from the revision in its header table.
int majorVersionOf(const QRawFont& face) {
    const QByteArray head = face.fontTable("head");
    return head.size() < 8 ? 0 : qFromBigEndian<quint16>(head.constData() + 4);
}

TEST(LayoutFont, StandsInWithTheFontsLiberation2Face) {
    const struct {
        const char* family;
        const char* standIn;
        bool bold;
    } cases[] = {
        {"Times New Roman", "Liberation Serif", false},
        {"Times New Roman", "Liberation Serif", true},
        {"MS Sans Serif", "Liberation Sans", false},
        {"MS Sans Serif", "Liberation Sans", true},
    };
    for (const auto& c : cases) {
        const QRawFont face = QRawFont::fromFont(LayoutFont(c.family, c.standIn, 12, c.bold));
        EXPECT_EQ(face.familyName(), QString::fromLatin1(c.standIn)) << c.family;
        EXPECT_EQ(majorVersionOf(face), 2) << c.standIn << (c.bold ? " bold" : "");
    }
}

} // namespace
} // namespace velmor
