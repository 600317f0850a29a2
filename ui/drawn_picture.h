#pragma once

#include <QImage>

class QLabel;

namespace velmor {

// Shows on `label` the picture that `draw` makes at a given scale, drawn for the label's device
// pixel ratio and again whenever the window comes to a screen of another ratio, so that it is
// sharp at every screen scale. At ratio 1 it shows the raw picture bundled at `drawnAtOwnSize`,
// which the build drew with the same `draw`.
void ShowDrawnPicture(QLabel* label, QImage (*draw)(double scale), const char* drawnAtOwnSize);

} // namespace velmor
