#pragma once

class QWidget;

namespace velmor {

// Gives a top-level window the program's icon at every size it is installed in. The pictures are
// bundled by the assets library, which the program links.
void ShowProgramIcon(QWidget& window);

} // namespace velmor
