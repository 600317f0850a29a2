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

// Each of the layouts' two faces, regular and bold.
TEST(LayoutFont, StandsInWithTheFontsLiberation2Face) {
    for (const layout::Font& font : {layout::game::Label1Look.font, layout::menu::DefaultFont}) {
        for (const bool bold : {false, true}) {
            layout::Font asked = font;
            asked.bold = bold;
            const QRawFont face = QRawFont::fromFont(LayoutFont(asked));
            EXPECT_EQ(face.familyName(), QString::fromLatin1(font.standIn)) << font.face;
            EXPECT_EQ(majorVersionOf(face), 2) << font.standIn << (bold ? " bold" : "");
            EXPECT_EQ(face.weight() >= QFont::Bold, bold) << font.standIn;
        }
    }
}

} // namespace
} // namespace velmor
