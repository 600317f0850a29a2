#include "ui/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace velmor {

namespace {

// One axis, counted in the screen's own pixels: the window takes its length rounded up to whole
// pixels, as the toolkit may show it, and the area the whole pixels its end reaches; the start
// moves the least that ends the window by the area's end, but never before the area's start.
int FitSpan(int start, int length, int areaStart, int areaLength, qreal scale) {
    const qreal room = std::floor((areaStart + areaLength) * scale) - std::ceil(length * scale);
    const int lastStart = static_cast<int>(std::floor(room / scale));
    return std::max(areaStart, std::min(start, lastStart));
}

} // namespace

QRect FitInArea(const QRect& place, const QRect& area, qreal scale) {
    return {QPoint(FitSpan(place.x(), place.width(), area.x(), area.width(), scale),
                   FitSpan(place.y(), place.height(), area.y(), area.height(), scale)),
            place.size()};
}

void PlaceOnScreen(QWidget& window, const QRect& place) {
    const QScreen* screen = QGuiApplication::screenAt(place.center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    window.setGeometry(FitInArea(place, screen->availableGeometry(), screen->devicePixelRatio()));
}

} // namespace velmor
