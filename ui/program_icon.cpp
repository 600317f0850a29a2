#include "ui/program_icon.h"

#include <QDir>

namespace velmor {

QIcon ProgramIcon() {
    QIcon icon;
    for (const QString& file :
         QDir(QStringLiteral(":/assets"), QStringLiteral("icon-*.png")).entryList())
        icon.addFile(QStringLiteral(":/assets/") + file);
    return icon;
}

} // namespace velmor
