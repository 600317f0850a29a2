#pragma once

#include <QRect>

class QWidget;

namespace velmor {

// Where a window laid out at `place` opens within `area`, the screen's room for windows, on a
// screen of `scale` pixels to the unit: moved the least that puts it wholly inside, its pixels
// rounded outward; one larger than the area keeps its top-left corner inside.
QRect FitInArea(const QRect& place, const QRect& area, qreal scale);

// Gives a top-level window its place from the layout, fitted to the available area of the screen
// that the place lies on.
void PlaceOnScreen(QWidget& window, const QRect& place);

} // namespace velmor
