#pragma once

// Where the build bundles, as raw pixels (assets/raw_image.h), what a start would otherwise
// draw, decode or convert.
namespace velmor {

// drawPiecesPicture(1) and drawTitle(1).
inline constexpr char BundledPiecesPicture[] = ":/assets/pieces-picture.raw";
inline constexpr char BundledTitle[] = ":/assets/title.raw";

// The picture of the widget style's group frame.
inline constexpr char BundledGroupFrame[] = ":/assets/group-frame.raw";

// The program icon at every size as the X11 window property _NET_WM_ICON holds it: not raw
// pixels with a header but the property's own 32-bit values.
inline constexpr char BundledX11IconProperty[] = ":/assets/icon-property";

} // namespace velmor
