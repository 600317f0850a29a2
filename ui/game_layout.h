#pragma once

#include <QColor>
#include <QRect>

namespace velmor {

// Where everything stands in the game window. The layout was drawn in twips; 15 twips make one
// pixel at 96 dpi, and every place below is a whole number of pixels except the ends of the
// walls.
constexpr int TwipsPerPixel = 15;

constexpr QRect TwipRect(int x, int y, int width, int height) {
    return {x / TwipsPerPixel, y / TwipsPerPixel, width / TwipsPerPixel, height / TwipsPerPixel};
}

// A black line 2 px wide between two points: it covers the pixel of each end and the one
// before it, ends rounded outwards, so the walls and the floor hug the well and meet at the
// corners.
constexpr QRect WallRect(int x1, int y1, int x2, int y2) {
    const auto roundUp = [](int twips) { return (twips + TwipsPerPixel - 1) / TwipsPerPixel; };
    return {QPoint(x1 / TwipsPerPixel - 1, y1 / TwipsPerPixel - 1),
            QPoint(roundUp(x2), roundUp(y2))};
}

inline constexpr QRect GameWindowGeometry = TwipRect(2640, 2115, 8175, 6255);
inline constexpr QRgb GameWindowBackground = qRgb(192, 255, 192);

// Shape1(k): neighbouring squares overlap by one pixel, so their white borders make one grid
// line; k = 0 is the bottom-left cell of the well.
constexpr QRect CellSquareRect(int k) {
    return TwipRect(1680 + 240 * (k % 10), 5880 - 240 * (k / 10), 255, 255);
}

// Shape3(j): three rows of four inside the preview frame; j = 0 is the top-left square.
constexpr QRect PreviewSquareRect(int j) {
    return TwipRect(360 + 240 * (j % 4), 480 + 240 * (j / 4), 255, 255);
}

inline constexpr QRect PreviewFrameRect = TwipRect(240, 360, 1215, 975); // Shape2
inline constexpr int PreviewFrameWidth = 2;
inline constexpr QRect LeftWallRect = WallRect(1665, 120, 1665, 6140);   // Line1
inline constexpr QRect RightWallRect = WallRect(4110, 120, 4110, 6140);  // Line2
inline constexpr QRect FloorRect = WallRect(1665, 6150, 4105, 6150);     // Line3
inline constexpr QRect ScoreFrameRect = TwipRect(4680, 3120, 2895, 735); // Shape4
inline constexpr int ScoreFrameWidth = 4;
inline constexpr int FrameCornerRadius = 8;
inline constexpr QRect Label1Rect = TwipRect(4320, 720, 3735, 1455);
inline constexpr QRect Label2Rect = TwipRect(4440, 2160, 3615, 615);
inline constexpr QRect Label3Rect = TwipRect(4800, 3120, 2655, 735);

} // namespace velmor
