#pragma once

#include "core/game_state.h"
#include "scores/score_state.h"

#include <array>
#include <cmath>
#include <optional>

// Where everything stands in the two windows, in which colours and fonts: plain numbers without
// the toolkit, read by the windows and by the build, which makes the page's layout module from
// them. The layouts were drawn in twips; 15 twips make one pixel at 96 dpi, and every place is a
// whole number of pixels except the ends of the walls.
namespace velmor::layout {

// A place in pixels: the top-left corner from that of the window's client area (or of the frame
// that holds the control), and the size.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Rect&) const = default;
};

inline constexpr int TwipsPerPixel = 15;

constexpr Rect Twips(int x, int y, int width, int height) {
    return {x / TwipsPerPixel, y / TwipsPerPixel, width / TwipsPerPixel, height / TwipsPerPixel};
}

// A line 2 px wide between two points: it covers the pixel of each end and the one before it,
// ends rounded outwards, so the walls and the floor hug the well and meet at the corners.
constexpr Rect Wall(int x1, int y1, int x2, int y2) {
    const auto roundUp = [](int twips) { return (twips + TwipsPerPixel - 1) / TwipsPerPixel; };
    const int left = x1 / TwipsPerPixel - 1;
    const int top = y1 / TwipsPerPixel - 1;
    return {left, top, roundUp(x2) - left + 1, roundUp(y2) - top + 1};
}

// Squares in rows: square i stands in column i % columns and row i / columns, each a step from
// its neighbours. Steps shorter than the squares make neighbours overlap.
struct SquareGrid {
    int x = 0;
    int y = 0;
    int stepX = 0;
    int stepY = 0;
    int columns = 0;
    int count = 0;
    int size = 0;
};

constexpr SquareGrid TwipGrid(int x, int y, int stepX, int stepY, int columns, int count,
                              int size) {
    return {x / TwipsPerPixel,     y / TwipsPerPixel, stepX / TwipsPerPixel,
            stepY / TwipsPerPixel, columns,           count,
            size / TwipsPerPixel};
}

constexpr Rect SquareAt(const SquareGrid& grid, int index) {
    return {grid.x + grid.stepX * (index % grid.columns),
            grid.y + grid.stepY * (index / grid.columns), grid.size, grid.size};
}

// A font asked for by its name, with its metric twin that stands in where it is missing.
struct Font {
    const char* face = nullptr;
    const char* standIn = nullptr;
    double points = 0;
    bool bold = false;
};

constexpr Font TimesNewRoman(double points, bool bold) {
    return {"Times New Roman", "Liberation Serif", points, bold};
}

constexpr Font MsSansSerif(double points, bool bold) {
    return {"MS Sans Serif", "Liberation Sans", points, bold};
}

// The layouts are in pixels at 96 dots per inch, so a size in points becomes a size in pixels:
// texts keep their places whatever the screen's resolution.
inline int PixelSize(const Font& font) {
    return static_cast<int>(std::lround(font.points * 96 / 72));
}

// A text's look: its font; its colour where it has one of its own rather than the system's; and
// the background that hides what lies behind it, where it has one.
struct TextLook {
    Font font;
    std::optional<Color> color;
    std::optional<Color> background;
};

// A rounded rectangle whose border, `line` pixels wide, lies inside its place.
struct Frame {
    Rect place;
    int line = 0;
    Color border = 0;
};

// A raised edge: its top and left sides light, its bottom and right dark; swapped while pressed.
struct Edge {
    int width = 0;
    Color light = 0;
    Color dark = 0;
};

inline constexpr Color Black = 0x000000;
inline constexpr Color White = 0xFFFFFF;
inline constexpr Color Red = 0xFF0000;

// The game window "Velmor".
namespace game {

// The client area's place on the screen.
inline constexpr Rect Place = Twips(2640, 2115, 8175, 6255);
inline constexpr Color Background = 0xC0FFC0;
// Timer1's period in milliseconds as the window is made; the game then sets its own.
inline constexpr int Timer1Period = 300;

// Shape1(k), the well: neighbouring squares overlap by one pixel, so their white borders make one
// grid line; k = 0 is the bottom-left cell.
inline constexpr SquareGrid Shape1 =
    TwipGrid(1680, 5880, 240, -240, WellColumns, WellColumns* WellRows, 255);
// Shape3(j), the preview: three rows of four inside its frame; j = 0 is the top-left square.
inline constexpr SquareGrid Shape3 =
    TwipGrid(360, 480, 240, 240, BoxSize, BoxSize* PreviewRows, 255);

// Shape2, the preview's frame, filled with the preview's blank colour.
inline constexpr Frame Shape2{Twips(240, 360, 1215, 975), 2, Black};
inline constexpr Color Shape2Fill = PreviewBlankColor;
// Line1, Line2 and Line3: the left wall, the right wall and the floor of the well.
inline constexpr Rect Line1 = Wall(1665, 120, 1665, 6140);
inline constexpr Rect Line2 = Wall(4110, 120, 4110, 6140);
inline constexpr Rect Line3 = Wall(1665, 6150, 4105, 6150);
inline constexpr Color WallColor = Black;
// Shape4, the score's frame, drawn over the score label's edges; its inside shows through.
inline constexpr Frame Shape4{Twips(4680, 3120, 2895, 735), 4, Red};
// The corners of both frames.
inline constexpr int FrameCornerRadius = 8;

// Label1, the title, and Label3, the score, hide what lies behind them; Label2, the credit line,
// lets it show.
inline constexpr Rect Label1 = Twips(4320, 720, 3735, 1455);
inline constexpr TextLook Label1Look{TimesNewRoman(72, true), 0x000080, Background};
inline constexpr Rect Label2 = Twips(4440, 2160, 3615, 615);
inline constexpr TextLook Label2Look{TimesNewRoman(15.75, false), std::nullopt, std::nullopt};
inline constexpr Rect Label3 = Twips(4800, 3120, 2655, 735);
inline constexpr TextLook Label3Look{TimesNewRoman(36, true), Red, Background};

} // namespace game

// The menu window "Velmor2".
namespace menu {

// The client area's place on the screen.
inline constexpr Rect Place = Twips(420, 1455, 8550, 5745);
// The toolkit's default font, for every control that names none.
inline constexpr Font DefaultFont = MsSansSerif(8.25, false);

inline constexpr Rect Image1 = Twips(240, 120, 3795, 2400);
inline constexpr Rect MSWordArt1 = Twips(4320, 120, 3855, 2055);
// The credit line and the two links lie over the title's lower half; they size themselves to
// their texts from their top-left corners.
inline constexpr Rect Label1 = Twips(4200, 1320, 4095, 360);
inline constexpr TextLook Label1Look{TimesNewRoman(15.75, true), 0xC00000, std::nullopt};
inline constexpr Rect LblMail = Twips(4800, 1800, 3135, 240);
inline constexpr Rect Label3 = Twips(4440, 2040, 3885, 240);
inline constexpr TextLook LinkLook{MsSansSerif(9.75, true), 0x0000FF, std::nullopt};

// Label2(0..2) head the tables of the three speeds; Label2(3) is "Nome:".
inline constexpr std::array<Rect, SpeedLevels + 1> Label2{
    Twips(240, 2760, 1575, 255), Twips(2280, 2760, 1575, 255), Twips(4320, 2760, 1575, 255),
    Twips(6360, 2400, 855, 255)};
inline constexpr Rect Text1 = Twips(6360, 2640, 2055, 285);
inline constexpr Rect Frame1 = Twips(6360, 3120, 2055, 1575);
// Option1(0..2), slow to fast, in Frame1.
inline constexpr std::array<Rect, SpeedLevels> Option1{
    Twips(120, 360, 1455, 255), Twips(120, 720, 1335, 255), Twips(120, 1080, 1695, 255)};

// "JOGAR!": a flat grey face inside a raised edge.
inline constexpr Rect Command1 = Twips(6360, 4800, 2055, 735);
inline constexpr Font Command1Font = TimesNewRoman(20.25, false);
inline constexpr Color Command1Face = 0xC0C0C0;
inline constexpr Edge Command1Edge{2, White, 0x404040};

// List1(i) and List2(i), the scores and the names of speed i + 1: each score list stands
// directly left of its name list, overlapping it by one pixel.
inline constexpr std::array<Rect, SpeedLevels> List1{
    Twips(120, 3000, 735, 2595), Twips(2160, 3000, 735, 2595), Twips(4200, 3000, 735, 2595)};
inline constexpr std::array<Rect, SpeedLevels> List2{
    Twips(840, 3000, 1215, 2595), Twips(2880, 3000, 1215, 2595), Twips(4920, 3000, 1215, 2595)};
inline constexpr std::array<Color, SpeedLevels> ListBackgrounds{0xC0FFFF, 0xC0C0FF, 0x8080FF};
inline constexpr Color ListText = Black;

} // namespace menu

} // namespace velmor::layout
