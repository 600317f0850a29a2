#include "ui/program_icon.h"

#include "ui/png_picture.h"

#include <QDir>

namespace velmor {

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
                read.addPixmap(ReadPngPicture(folder.filePath(file)));
            }
        }
        return read;
    }();
    return icon;
}

} // namespace velmor
