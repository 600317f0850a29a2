#include "assets/font_faces.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QStringList>
#include <QtEndian>

#include <array>
#include <mutex>

namespace velmor {

namespace {

struct Face {
    const char* family;
    bool bold;
    const char* file;
    // The layouts' own face, for which this one stands in.
    const char* twin;
};

constexpr std::array Faces{
    Face{"Liberation Serif", false, "LiberationSerif-Regular.ttf", "Times New Roman"},
    Face{"Liberation Serif", true, "LiberationSerif-Bold.ttf", "Times New Roman"},
    Face{"Liberation Sans", false, "LiberationSans-Regular.ttf", "MS Sans Serif"},
    Face{"Liberation Sans", true, "LiberationSans-Bold.ttf", "MS Sans Serif"},
};

#ifdef _WIN32
// Carried in the program's own resources, since Windows has no fonts-liberation2.
constexpr const char* Liberation2Folder = ":/fonts/";
#else
// Where fonts-liberation2, which the package depends on, installs its files.
constexpr const char* Liberation2Folder = "/usr/share/fonts/truetype/liberation2/";
#endif

// In a font's header table the face's revision follows the table's own version, as a 16.16
// fixed-point number whose whole part is the major version.
constexpr qsizetype RevisionOffset = 4;
constexpr qsizetype RevisionSize = 4;

// The major version of the face that the font database gives for `face`; 0 when the family is
// missing and another stands in.
int majorVersionOf(const Face& face) {
    QFont font(QString::fromLatin1(face.family));
    font.setBold(face.bold);
    // The family is asked of the font as the database matched it: with no font listed at all, the
    // stand-in has no family, which the raw font cannot tell without crashing.
    if (QFontInfo(font).family() != font.family()) {
        return 0;
    }
    const QByteArray head = QRawFont::fromFont(font).fontTable("head");
    if (head.size() < RevisionOffset + RevisionSize) {
        return 0;
    }
    return qFromBigEndian<quint16>(head.constData() + RevisionOffset);
}

// Windows has the layouts' own faces, so a Liberation face is needed only where its twin is
// missing (as under wine).
bool isNeeded(const Face& face) {
#ifdef _WIN32
    if (QFontDatabase::hasFamily(QString::fromLatin1(face.twin))) {
        return false;
    }
#endif
    return majorVersionOf(face) != 2;
}

void registerLiberation2Files() {
    QStringList files;
    for (const Face& face : Faces) {
        if (isNeeded(face)) {
            files << QString::fromLatin1(Liberation2Folder) + QString::fromLatin1(face.file);
        }
    }
    // Registered once all are checked: a registration has the whole font list read again at the
    // next look-up.
    for (const QString& file : files) {
        QFontDatabase::addApplicationFont(file);
    }
}

} // namespace

void useLiberation2Faces() {
    static std::once_flag checked;
    std::call_once(checked, registerLiberation2Files);
}

} // namespace velmor
