#include "ui/program_icon.h"

#include <QDir>

namespace velmor {

// Read once and shared by every window: each menu and game window would otherwise hold its own
// copy of every size.
QIcon ProgramIcon() {
    static const QIcon icon = [] {
        QIcon read;
        for (const QString& file :
             QDir(QStringLiteral(":/assets"), QStringLiteral("icon-*.png")).entryList())
            read.addFile(QStringLiteral(":/assets/") + file);
        return read;
    }();
    return icon;
}

} // namespace velmor
