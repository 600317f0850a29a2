#pragma once

#include <QByteArray>
#include <QImage>

namespace velmor {

// The program icon, size x size pixels on transparency: hand-set pixels at 16, 22, 24 and 32, the
// scalable drawing at any other size.
QImage drawIcon(int size);

// The icon as an installed page's launcher shows it, whatever shape the system cuts it to: the
// scalable drawing inside the middle circle of MaskableSafeDiameter times its size, on an opaque
// plate of the window face's grey that fills the square.
inline constexpr double MaskableSafeDiameter = 0.8;
inline constexpr QRgb MaskablePlate = 0xffefefef;
QImage drawMaskableIcon(int size);

// The same icon as a scalable SVG document.
QByteArray drawIconSvg();

// The menu window's picture: three pieces as 3-D blocks on grey, in five exact colours, drawn
// `scale` device pixels to each pixel of its place in the menu (Image1). Null if a stray colour
// crept in.
QImage drawPiecesPicture(double scale);

// The menu window's title: "Velmor" in checkered block letters with a blue extrusion, as large as
// its place in the menu (MSWordArt1), drawn at `scale`. Null when its font, Liberation Serif, is
// not installed.
QImage drawTitle(double scale);

} // namespace velmor
