#include "ui/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace velmor {

namespace {

// One axis: the start moved the least that ends the span by the area's end, but never before the
// area's start.
int FitSpan(int start, int length, int areaStart, int areaLength) {
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

QRect FitInArea(const QRect& place, const QRect& area) {
    return {QPoint(FitSpan(place.x(), place.width(), area.x(), area.width()),
                   FitSpan(place.y(), place.height(), area.y(), area.height())),
            place.size()};
}

void PlaceOnScreen(QWidget& window, const QRect& place) {
    const QScreen* screen = QGuiApplication::screenAt(place.center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    window.setGeometry(FitInArea(place, screen->availableGeometry()));
}

} // namespace velmor
