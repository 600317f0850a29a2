#pragma once

#include <QImage>

class QLabel;

namespace velmor {

// Shows on `label` the picture that `draw` makes at a given scale, drawn for the label's device
// pixel ratio and again whenever the window comes to a screen of another ratio, so that it is
// sharp at every screen scale.
void ShowDrawnPicture(QLabel* label, QImage (*draw)(double scale));

} // namespace velmor
