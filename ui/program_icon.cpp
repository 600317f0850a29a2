#include "ui/program_icon.h"

namespace velmor {

QIcon ProgramIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/assets/icon-32.png"));
    icon.addFile(QStringLiteral(":/assets/icon-16.png"));
    return icon;
}

} // namespace velmor
