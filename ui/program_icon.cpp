#include "ui/program_icon.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>

namespace velmor {

namespace {

// Read as PNG, named: left to guess, or even told the format but free to guess, the toolkit loads
// every image plugin it has to ask each whether it reads the file.
QPixmap ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

// Read once and shared by every window: each menu and game window would otherwise hold its own
// copy of every size.
QIcon ProgramIcon() {
    static const QIcon icon = [] {
        QIcon read;
        // The bundled icon-<size>.png files, picked by name: a wildcard filter would load the
        // regular-expression library for this one listing.
        const QDir folder(QStringLiteral(":/assets"));
        for (const QString& file : folder.entryList(QDir::Files)) {
            if (file.startsWith(QStringLiteral("icon-"))) {
                read.addPixmap(ReadPng(folder.filePath(file)));
            }
        }
        return read;
    }();
    return icon;
}

} // namespace velmor
