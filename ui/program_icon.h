#pragma once

#include <QIcon>

namespace velmor {

// The program's icon in its two sizes, as both windows show it. The pictures are bundled by the
// assets library, which the program links.
QIcon ProgramIcon();

} // namespace velmor
