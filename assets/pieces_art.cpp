#include "assets/art.h"

#include "look/layout.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace velmor {

namespace {

struct Vec3 {
    double x, y, z;
};

Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// x to the right, y up, z towards the viewer; a piece is a slab one cell thick.
struct Cell {
    int x, y;
};

// A turn about the axis towards the viewer, tilting a piece.
struct Turn {
    double cos, sin;
};

struct Piece {
    std::vector<Cell> cells;
    QRgb colour;
    Turn turn;
    QRect box; // where the piece is fitted in the picture
};

constexpr QRgb Background = qRgb(192, 192, 192);
constexpr QRgb Edge = qRgb(0, 0, 0);

// The camera: the pieces are seen from above and from the right.
constexpr double Yaw = -32;
constexpr double Pitch = 28;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// Given in degrees where the pieces are listed, whose turns are constants: an optimising compiler
// works the cosine and sine out, and drawing needs no trigonometry from the library at run time.
Turn degrees(double turn) {
    return {std::cos(radians(turn)), std::sin(radians(turn))};
}

// The piece's own pose, before the common view.
Vec3 place(Vec3 p, const Piece& piece) {
    const Turn turn = piece.turn;
    return {p.x * turn.cos - p.y * turn.sin, p.x * turn.sin + p.y * turn.cos, p.z};
}

Vec3 view(Vec3 p) {
    const double yaw = radians(Yaw);
    const double pitch = radians(Pitch);
    const Vec3 q{p.x * std::cos(yaw) + p.z * std::sin(yaw), p.y,
                 -p.x * std::sin(yaw) + p.z * std::cos(yaw)};
    return {q.x, q.y * std::cos(pitch) - q.z * std::sin(pitch),
            q.y * std::sin(pitch) + q.z * std::cos(pitch)};
}

struct Face {
    std::array<Vec3, 4> corners; // in view space; larger z is nearer
    double depth() const {
        double z = 0;
        for (const Vec3& c : corners) {
            z += c.z;
        }
        return z / 4;
    }
};

bool hasCell(const Piece& piece, int x, int y) {
    return std::any_of(piece.cells.begin(), piece.cells.end(),
                       [&](Cell c) { return c.x == x && c.y == y; });
}

// The faces of every cell that neither touch a neighbouring cell nor turn away from the viewer.
std::vector<Face> visibleFaces(const Piece& piece) {
    struct Side {
        int dx, dy, dz;
        std::array<Vec3, 4> corners;
    };
    static const std::array<Side, 6> sides = {{
        {0, 0, 1, {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}}},
        {0, 0, -1, {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}}},
        {1, 0, 0, {{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}}},
        {-1, 0, 0, {{{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}}},
        {0, 1, 0, {{{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}}},
        {0, -1, 0, {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}}},
    }};
    std::vector<Face> faces;
    for (Cell cell : piece.cells) {
        for (const Side& side : sides) {
            if (side.dz == 0 && hasCell(piece, cell.x + side.dx, cell.y + side.dy)) {
                continue;
            }
            const Vec3 normal =
                view(place({double(side.dx), double(side.dy), double(side.dz)}, piece));
            if (normal.z <= 1e-9) {
                continue;
            }
            Face face{};
            for (std::size_t i = 0; i < 4; ++i) {
                const Vec3 corner = side.corners[i] + Vec3{double(cell.x), double(cell.y), 0};
                face.corners[i] = view(place(corner, piece));
            }
            faces.push_back(face);
        }
    }
    std::sort(faces.begin(), faces.end(),
              [](const Face& a, const Face& b) { return a.depth() < b.depth(); });
    return faces;
}

// Scales and moves the piece so that its outline fills its box, keeping its proportions.
QTransform fitIntoBox(const std::vector<Face>& faces, const QRect& box) {
    QPolygonF all;
    for (const Face& face : faces) {
        for (const Vec3& c : face.corners) {
            all << QPointF(c.x, -c.y);
        }
    }
    const QRectF bounds = all.boundingRect();
    const double scale =
        std::min((box.width() - 1) / bounds.width(), (box.height() - 1) / bounds.height());
    const QPointF centre = QRectF(box).adjusted(0, 0, -1, -1).center();
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.scale(scale, scale);
    transform.translate(-bounds.center().x(), -bounds.center().y());
    return transform;
}

// The edges stay as thin as one pixel of the picture, in whole device pixels, so that they stay
// sharp.
QPen edgePen(double scale) {
    QPen pen(QColor(Edge), std::max(1.0, std::round(scale)));
    pen.setCosmetic(true);
    return pen;
}

void drawPiece(QPainter& painter, const Piece& piece, double scale) {
    const std::vector<Face> faces = visibleFaces(piece);
    const QTransform toPicture = fitIntoBox(faces, piece.box) * QTransform::fromScale(scale, scale);
    painter.setPen(edgePen(scale));
    painter.setBrush(QColor(piece.colour));
    for (const Face& face : faces) {
        QPolygonF outline;
        for (const Vec3& c : face.corners) {
            outline << toPicture.map(QPointF(c.x, -c.y));
        }
        painter.drawPolygon(outline);
    }
}

} // namespace

QImage drawPiecesPicture(double scale) {
    // A T at the upper left, a bar of four slanting up at the upper right, a zig-zag below.
    const std::array<Piece, 3> pieces = {{
        {{{0, 1}, {1, 1}, {2, 1}, {1, 0}}, qRgb(255, 0, 255), degrees(0), QRect(10, 21, 92, 83)},
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, qRgb(0, 128, 128), degrees(22), QRect(132, 14, 113, 52)},
        {{{0, 1}, {1, 1}, {1, 0}, {2, 0}}, qRgb(0, 191, 247), degrees(20), QRect(106, 80, 103, 68)},
    }};
    // The picture fills its place in the menu.
    constexpr layout::Rect Place = layout::menu::Image1;
    QImage image(int(std::ceil(Place.width * scale)), int(std::ceil(Place.height * scale)),
                 QImage::Format_RGB32);
    image.fill(Background);
    QPainter painter(&image);
    for (const Piece& piece : pieces) {
        drawPiece(painter, piece, scale);
    }
    painter.end();

    // Kept as an 8-bit palette picture; a stray colour (say from a smoothed edge) leaves no picture
    // at all, which the tests catch, instead of being quietly matched to the nearest entry.
    QList<QRgb> palette{Background, Edge};
    for (const Piece& piece : pieces) {
        palette << piece.colour;
    }
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
    if (indexed.convertToFormat(QImage::Format_RGB32) != image) {
        return {};
    }
    indexed.setDevicePixelRatio(scale);
    return indexed;
}

} // namespace velmor
