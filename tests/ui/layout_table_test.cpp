// The layout tables of both windows, kept here as the game's own description of its windows gives
// them, are the layout the build makes from look/layout.h (layout.json, which the page and the
// end-to-end tests read, and the same numbers the windows read): every number of it, nothing left
// over. Every other test reads the layout; this one alone keeps a copy of it.
#include "look/layout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace velmor {
namespace {

// Each number, text, truth and null of the layout by its path:
// "MenuLayout.controls.List1(0).place.x".
using Leaves = std::map<std::string, std::string>;

std::string Text(double number) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", number);
    return text;
}

void Flatten(const QJsonValue& value, const std::string& path, Leaves& leaves) {
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto field = object.begin(); field != object.end(); ++field) {
            Flatten(field.value(), path + "." + field.key().toStdString(), leaves);
        }
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            Flatten(array[i], path + "(" + std::to_string(i) + ")", leaves);
        }
    } else if (value.isDouble()) {
        leaves[path] = Text(value.toDouble());
    } else if (value.isString()) {
        leaves[path] = '"' + value.toString().toStdString() + '"';
    } else if (value.isBool()) {
        leaves[path] = value.toBool() ? "true" : "false";
    } else {
        leaves[path] = "null";
    }
}

Leaves Generated() {
    QFile file(QStringLiteral(VELMOR_LAYOUT_JSON));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no layout at " << VELMOR_LAYOUT_JSON;
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    Leaves leaves;
    const QJsonObject windows = document.object();
    for (auto window = windows.begin(); window != windows.end(); ++window) {
        Flatten(window.value(), window.key().toStdString(), leaves);
    }
    return leaves;
}

// Where a part of a window is kept: the window's own settings, or a control's ("" the window).
std::string At(const char* window, const char* control) {
    return std::string(window) + (*control != '\0' ? std::string(".controls.") + control : "");
}

constexpr const char* Game = "GameLayout";
constexpr const char* Menu = "MenuLayout";

// Places in pixels at 96 dpi, the twips divided by 15; a control in a frame is placed in it.
const struct {
    const char* window;
    const char* control;
    int x, y, width, height;
} Places[] = {
    {Game, "", 176, 141, 545, 417},
    {Game, "Shape2", 16, 24, 81, 65},
    {Game, "Shape4", 312, 208, 193, 49},
    {Game, "Label3", 320, 208, 177, 49},
    {Game, "Label1", 288, 48, 249, 97},
    {Game, "Label2", 296, 144, 241, 41},
    // The walls and the floor, 2 px wide, their ends rounded outwards to whole pixels.
    {Game, "Line1", 110, 7, 2, 404},
    {Game, "Line2", 273, 7, 2, 404},
    {Game, "Line3", 110, 409, 165, 2},
    {Menu, "", 28, 97, 570, 383},
    {Menu, "Image1", 16, 8, 253, 160},
    {Menu, "MSWordArt1", 288, 8, 257, 137},
    {Menu, "Label1", 280, 88, 273, 24},
    {Menu, "lblMail", 320, 120, 209, 16},
    {Menu, "Label3", 296, 136, 259, 16},
    {Menu, "Label2(3)", 424, 160, 57, 17},
    {Menu, "Text1", 424, 176, 137, 19},
    {Menu, "Frame1", 424, 208, 137, 105},
    {Menu, "Option1(0)", 8, 24, 97, 17},
    {Menu, "Option1(1)", 8, 48, 89, 17},
    {Menu, "Option1(2)", 8, 72, 113, 17},
    {Menu, "Command1", 424, 320, 137, 49},
    {Menu, "Label2(0)", 16, 184, 105, 17},
    {Menu, "Label2(1)", 152, 184, 105, 17},
    {Menu, "Label2(2)", 288, 184, 105, 17},
    {Menu, "List1(0)", 8, 200, 49, 173},
    {Menu, "List2(0)", 56, 200, 81, 173},
    {Menu, "List1(1)", 144, 200, 49, 173},
    {Menu, "List2(1)", 192, 200, 81, 173},
    {Menu, "List1(2)", 280, 200, 49, 173},
    {Menu, "List2(2)", 328, 200, 81, 173},
};

// The squares: square i in column i mod columns and row i div columns, each a step from its
// neighbours; 17 px wide at a pitch of 16, so neighbours share a border line.
const struct {
    const char* control;
    int x, y, stepX, stepY, columns, count, size;
} Grids[] = {
    {"Shape1", 112, 392, 16, -16, 10, 250, 17},
    {"Shape3", 24, 32, 16, 16, 4, 12, 17},
};

// The squares the description names: the well's bottom-left, bottom-right, the one above the
// first and the top-right; the preview's top row's ends and its bottom row's.
const struct {
    const char* control;
    int index;
    int x, y;
} Squares[] = {
    {"Shape1", 0, 112, 392}, {"Shape1", 9, 256, 392}, {"Shape1", 10, 112, 376},
    {"Shape1", 249, 256, 8}, {"Shape3", 0, 24, 32},   {"Shape3", 3, 72, 32},
    {"Shape3", 8, 24, 64},   {"Shape3", 11, 72, 64},
};

// Colours (0xRRGGBB, "null" for none of its own), line widths and the rest, by control and field.
const struct {
    const char* window;
    const char* control;
    const char* field;
    const char* value;
} Settings[] = {
    {Game, "", "background", "0xC0FFC0"},
    {Game, "", "timer1Period", "300"},
    // Ours to choose: the radius of the frames' rounded corners.
    {Game, "", "frameCornerRadius", "8"},
    {Game, "Shape2", "line", "2"},
    {Game, "Shape2", "border", "0x000000"},
    {Game, "Shape2", "fill", "0xE0E0E0"},
    {Game, "Line1", "color", "0x000000"},
    {Game, "Line2", "color", "0x000000"},
    {Game, "Line3", "color", "0x000000"},
    {Game, "Shape4", "line", "4"},
    {Game, "Shape4", "border", "0xFF0000"},
    {Game, "Label1", "color", "0x000080"},
    {Game, "Label1", "background", "0xC0FFC0"},
    {Game, "Label2", "color", "null"},
    {Game, "Label2", "background", "null"},
    {Game, "Label3", "color", "0xFF0000"},
    {Game, "Label3", "background", "0xC0FFC0"},
    {Menu, "Label1", "color", "0xC00000"},
    {Menu, "Label1", "background", "null"},
    {Menu, "lblMail", "color", "0x0000FF"},
    {Menu, "lblMail", "background", "null"},
    {Menu, "Label3", "color", "0x0000FF"},
    {Menu, "Label3", "background", "null"},
    {Menu, "Command1", "face", "0xC0C0C0"},
    // Ours to choose: the play button's raised edge.
    {Menu, "Command1", "edge.width", "2"},
    {Menu, "Command1", "edge.light", "0xFFFFFF"},
    {Menu, "Command1", "edge.dark", "0x404040"},
    {Menu, "List1(0)", "background", "0xC0FFFF"},
    {Menu, "List2(0)", "background", "0xC0FFFF"},
    {Menu, "List1(1)", "background", "0xC0C0FF"},
    {Menu, "List2(1)", "background", "0xC0C0FF"},
    {Menu, "List1(2)", "background", "0x8080FF"},
    {Menu, "List2(2)", "background", "0x8080FF"},
    {Menu, "List1(0)", "color", "0x000000"},
    {Menu, "List2(0)", "color", "0x000000"},
    {Menu, "List1(1)", "color", "0x000000"},
    {Menu, "List2(1)", "color", "0x000000"},
    {Menu, "List1(2)", "color", "0x000000"},
    {Menu, "List2(2)", "color", "0x000000"},
};

// Fonts by name and size in points; ours to choose: the metric twin that stands in, the size in
// pixels at 96 dpi, and the toolkit's default font of the menu ("" the window's own).
const struct {
    const char* window;
    const char* control;
    const char* face;
    const char* standIn;
    double points;
    int pixels;
    bool bold;
} Fonts[] = {
    {Game, "Label1", "Times New Roman", "Liberation Serif", 72, 96, true},
    {Game, "Label2", "Times New Roman", "Liberation Serif", 15.75, 21, false},
    {Game, "Label3", "Times New Roman", "Liberation Serif", 36, 48, true},
    {Menu, "", "MS Sans Serif", "Liberation Sans", 8.25, 11, false},
    {Menu, "Label1", "Times New Roman", "Liberation Serif", 15.75, 21, true},
    {Menu, "lblMail", "MS Sans Serif", "Liberation Sans", 9.75, 13, true},
    {Menu, "Label3", "MS Sans Serif", "Liberation Sans", 9.75, 13, true},
    {Menu, "Command1", "Times New Roman", "Liberation Serif", 20.25, 27, false},
};

Leaves Golden() {
    Leaves leaves;
    const auto quoted = [](const char* text) { return '"' + std::string(text) + '"'; };
    for (const auto& p : Places) {
        const std::string at = At(p.window, p.control) + ".place.";
        leaves[at + "x"] = std::to_string(p.x);
        leaves[at + "y"] = std::to_string(p.y);
        leaves[at + "width"] = std::to_string(p.width);
        leaves[at + "height"] = std::to_string(p.height);
    }
    for (const auto& g : Grids) {
        const std::string at = At(Game, g.control) + ".";
        for (const auto& [field, value] : {std::pair{"x", g.x},
                                           {"y", g.y},
                                           {"stepX", g.stepX},
                                           {"stepY", g.stepY},
                                           {"columns", g.columns},
                                           {"count", g.count},
                                           {"size", g.size}}) {
            leaves[at + field] = std::to_string(value);
        }
    }
    for (const auto& s : Settings) {
        const std::string value = s.value;
        leaves[At(s.window, s.control) + "." + s.field] =
            value.starts_with("0x") ? std::to_string(std::stol(value, nullptr, 16)) : value;
    }
    for (const auto& f : Fonts) {
        const std::string at = At(f.window, f.control) + ".font.";
        leaves[at + "face"] = quoted(f.face);
        leaves[at + "standIn"] = quoted(f.standIn);
        leaves[at + "points"] = Text(f.points);
        leaves[at + "pixels"] = std::to_string(f.pixels);
        leaves[at + "bold"] = f.bold ? "true" : "false";
    }
    return leaves;
}

TEST(LayoutTable, IsTheLayoutTheBuildMakes) {
    const Leaves made = Generated();
    const Leaves golden = Golden();
    for (const auto& [path, value] : golden) {
        const auto found = made.find(path);
        if (found == made.end()) {
            ADD_FAILURE() << path << " is missing; the table gives " << value;
        } else {
            EXPECT_EQ(found->second, value) << path;
        }
    }
    for (const auto& [path, value] : made) {
        EXPECT_TRUE(golden.contains(path)) << path << " = " << value << " is not in the table";
    }
}

// The squares as the windows place them from their grids.
TEST(LayoutTable, TheNamedSquaresStandInTheirPlaces) {
    for (const auto& square : Squares) {
        const bool well = std::string(square.control) == "Shape1";
        const layout::Rect place =
            layout::SquareAt(well ? layout::game::Shape1 : layout::game::Shape3, square.index);
        const int size = Grids[well ? 0 : 1].size;
        EXPECT_EQ(place, (layout::Rect{square.x, square.y, size, size}))
            << square.control << "(" << square.index << ")";
    }
}

} // namespace
} // namespace velmor
