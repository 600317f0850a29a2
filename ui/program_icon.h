#pragma once

#include <QIcon>

namespace velmor {

// The program's icon at every size it is installed in, as both windows show it. The pictures are
// bundled by the assets library, which the program links.
QIcon ProgramIcon();

} // namespace velmor
