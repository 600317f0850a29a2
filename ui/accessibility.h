#pragma once

class QWidget;

namespace velmor {

// Tells screen readers that the widget is a window, which the toolkit cannot tell by itself: a
// bare widget would read as a filler. Each of the program's windows calls it as it is made.
void ReadAsWindow(QWidget& window);

} // namespace velmor
