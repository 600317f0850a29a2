#include "ui/game_window.h"

#include "core/game.h"
#include "platform/message_box.h"
#include "platform/sound.h"
#include "platform/virtual_key.h"
#include "run/game_recorder.h"
#include "texts/texts.h"
#include "ui/accessibility.h"
#include "ui/language.h"
#include "ui/layout_qt.h"
#include "ui/program_icon.h"
#include "ui/window_place.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace velmor {

namespace {

namespace game_layout = layout::game;

const QString Title = QString::fromUtf8(text::Title);

constexpr QRect GameWindowGeometry = ToQRect(game_layout::Place);
constexpr QRect PreviewFrameRect = ToQRect(game_layout::Shape2.place);

constexpr QRect CellSquareRect(int k) {
    return ToQRect(layout::SquareAt(game_layout::Shape1, k));
}

constexpr QRect PreviewSquareRect(int j) {
    return ToQRect(layout::SquareAt(game_layout::Shape3, j));
}

// A rounded rectangle whose border lies inside its bounds; straight edges fall on whole pixels.
void PaintRoundedFrame(QPainter& painter, const QRect& bounds, const layout::Frame& frame,
                       const QBrush& fill) {
    const qreal half = frame.line / 2.0;
    const QRectF path = QRectF(bounds).adjusted(half, half, -half, -half);
    const qreal radius = game_layout::FrameCornerRadius - half;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ToQColor(frame.border), frame.line));
    painter.setBrush(fill);
    painter.drawRoundedRect(path, radius, radius);
    painter.restore();
}

// A square shape: a one-pixel border around a solid fill.
void PaintSquare(QPainter& painter, const QRect& square, Color border, Color fill) {
    painter.fillRect(square, ToQColor(border));
    painter.fillRect(square.adjusted(1, 1, -1, -1), ToQColor(fill));
}

using SquarePlace = QRect (*)(int);
constexpr std::size_t Shape1Size = decltype(GameState::Shape1)::size();
constexpr std::size_t Shape3Size = decltype(GameState::Shape3)::size();

// The chosen squares of a surface in index order, so a higher index lies in front. Every square
// of a surface has the same border, so a square painted alone leaves the grid line that it
// shares with a neighbour as it was.
template <std::size_t N>
void PaintSquares(QPainter& painter, const Surface<N>& surface, SquarePlace place,
                  const std::bitset<N>& chosen) {
    for (std::size_t i = 0; i < N; ++i) {
        if (chosen.test(i)) {
            PaintSquare(painter, place(static_cast<int>(i)), surface.border(i), surface.fill(i));
        }
    }
}

// The region that the chosen squares cover.
template <std::size_t N> QRegion RegionOf(const std::bitset<N>& chosen, SquarePlace place) {
    QRegion region;
    for (std::size_t i = 0; i < N; ++i) {
        if (chosen.test(i)) {
            region += place(static_cast<int>(i));
        }
    }
    return region;
}

// The squares that reach into a region.
template <std::size_t N> std::bitset<N> SquaresIn(const QRegion& region, SquarePlace place) {
    std::bitset<N> squares;
    for (std::size_t i = 0; i < N; ++i) {
        squares.set(i, region.intersects(place(static_cast<int>(i))));
    }
    return squares;
}

// Shape4, the red frame drawn over the edges of the score label; its inside shows through.
class ScoreFrame final : public QWidget {
public:
    explicit ScoreFrame(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Shape4"));
        setGeometry(ToQRect(game_layout::Shape4.place));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintRoundedFrame(painter, rect(), game_layout::Shape4, Qt::NoBrush);
    }
};

// A place that a screen reader can name and describe where the window paints by itself.
void AddDescribedArea(QWidget* window, const char* name, const QRect& place,
                      const QString& accessibleName, const QString& description) {
    auto* area = new QWidget(window);
    area->setObjectName(QString::fromLatin1(name));
    area->setGeometry(place);
    area->setAttribute(Qt::WA_TransparentForMouseEvents);
    area->setFocusPolicy(Qt::NoFocus);
    area->setAccessibleName(accessibleName);
    area->setAccessibleDescription(description);
}

QString ScoreAccessibleName(std::int32_t score) {
    return GameWindow::tr(text::game::ScoreName).arg(score);
}

// A label in its look: where the look has a background, it hides what lies behind the label.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const layout::Rect& place,
                  const layout::TextLook& look) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(ToQRect(place));
    label->setFont(LayoutFont(look.font));
    label->setFocusPolicy(Qt::NoFocus);
    if (look.color || look.background) {
        QPalette palette = label->palette();
        if (look.color) {
            palette.setColor(QPalette::WindowText, ToQColor(*look.color));
        }
        if (look.background) {
            palette.setColor(QPalette::Window, ToQColor(*look.background));
            label->setAutoFillBackground(true);
        }
        label->setPalette(palette);
    }
    return label;
}

// The title is set in its full size; where the font's letters are wider than the label, they
// are narrowed until the whole word fits.
void FitTitle(QLabel* label) {
    QFont font = label->font();
    const int width = QFontMetrics(font).horizontalAdvance(label->text());
    if (width > label->width()) {
        font.setStretch(100 * label->width() / width);
        label->setFont(font);
    }
}

} // namespace

GameWindow::GameWindow(GameState& state, RandomSource& random, GameRecorder& recorder,
                       SoundPlayer& sound, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_state(state), m_random(random), m_recorder(recorder), m_sound(sound) {
    ReadAsWindow(*this);
    buildControls();
    StartGame(m_state, *this, m_random);
    // The first showing paints every square.
    m_state.Shape1.takeChanged();
    m_state.Shape3.takeChanged();
}

void GameWindow::buildControls() {
    setObjectName(Title);
    setWindowTitle(Title);
    setAttribute(Qt::WA_DeleteOnClose);
    PlaceOnScreen(*this, GameWindowGeometry);
    setFixedSize(GameWindowGeometry.size());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(game_layout::Background));
    setPalette(palette);
    setAutoFillBackground(true);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setTimerType(Qt::PreciseTimer);
    connect(m_timer1, &QTimer::timeout, this, &GameWindow::timer1Timer);
    setTimerPeriod(game_layout::Timer1Period);

    QLabel* label1 = MakeLabel(this, "Label1", Title, game_layout::Label1, game_layout::Label1Look);
    label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FitTitle(label1);

    QLabel* label2 =
        MakeLabel(this, "Label2", CreditLineText(), game_layout::Label2, game_layout::Label2Look);
    label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_label3 = MakeLabel(this, "Label3", QStringLiteral("0"), game_layout::Label3,
                         game_layout::Label3Look);
    m_label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    new ScoreFrame(this);
    describeForScreenReaders();
    ShowProgramIcon(*this);
}

// The window keeps every key, so its description tells the keys; the score label reads as the
// score.
void GameWindow::describeForScreenReaders() {
    setAccessibleDescription(tr(text::game::WindowDescription));
    AddDescribedArea(this, "Shape1", CellSquareRect(240).united(CellSquareRect(9)),
                     tr(text::game::WellName), tr(text::game::WellDescription));
    AddDescribedArea(this, "Shape3", PreviewFrameRect, tr(text::game::PreviewName),
                     tr(text::game::PreviewDescription));
    m_label3->setAccessibleName(ScoreAccessibleName(0));
    m_label3->setAccessibleDescription(tr(text::game::ScoreDescription));
    findChild<QWidget*>(QStringLiteral("Shape4"))
        ->setAccessibleName(tr(text::game::ScoreFrameName));
}

void GameWindow::closeWithoutQuestion() {
    m_closingFromCode = true;
    close();
}

bool GameWindow::event(QEvent* event) {
    // Every key press is the game's, Tab too, which would otherwise move the focus.
    if (event->type() == QEvent::KeyPress) {
        keyDown(VirtualKeyCode(static_cast<const QKeyEvent&>(*event)));
        return true;
    }
    return QWidget::event(event);
}

// A paint of just the squares that the game changed paints those alone; any other (the first
// showing, a part of the window uncovered) paints whatever its region touches.
void GameWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRegion changed =
        RegionOf(m_cellsToPaint, CellSquareRect) + RegionOf(m_previewToPaint, PreviewSquareRect);
    if ((event->region() - changed).isEmpty()) {
        PaintSquares(painter, m_state.Shape1, CellSquareRect, m_cellsToPaint);
        PaintSquares(painter, m_state.Shape3, PreviewSquareRect, m_previewToPaint);
    } else {
        paintRegion(painter, event->region());
    }
    m_cellsToPaint.reset();
    m_previewToPaint.reset();
}

// From the back to the front: the preview frame, the left wall, the cell squares in index
// order, the right wall and the floor, the preview squares. The labels and the score frame are
// child widgets and come after.
void GameWindow::paintRegion(QPainter& painter, const QRegion& dirty) const {
    if (dirty.intersects(PreviewFrameRect)) {
        PaintRoundedFrame(painter, PreviewFrameRect, game_layout::Shape2,
                          ToQColor(game_layout::Shape2Fill));
    }
    const QColor wall = ToQColor(game_layout::WallColor);
    painter.fillRect(ToQRect(game_layout::Line1), wall);
    PaintSquares(painter, m_state.Shape1, CellSquareRect,
                 SquaresIn<Shape1Size>(dirty, CellSquareRect));
    painter.fillRect(ToQRect(game_layout::Line2), wall);
    painter.fillRect(ToQRect(game_layout::Line3), wall);
    PaintSquares(painter, m_state.Shape3, PreviewSquareRect,
                 SquaresIn<Shape3Size>(dirty, PreviewSquareRect));
}

void GameWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Keys must work at once, without a click into the window.
    activateWindow();
}

void GameWindow::closeEvent(QCloseEvent* event) {
    if (m_closingFromCode) {
        event->accept();
        return;
    }
    event->ignore();
    // No tick while the question is open; after yes none ever comes again.
    holdGravity();
    if (AskYesNo(this, tr(text::game::Quit))) {
        QCoreApplication::exit(0);
        return;
    }
    resumeGravity();
}

// Qt keeps timers running inside a message box, so the game's own stands still meanwhile. When
// the box closes the game goes on from where it stood: the next tick comes once what was left of
// the period has run, so opening and closing a box never holds a piece up.
void GameWindow::holdGravity() {
    m_periodLeft = m_timer1->remainingTime();
    m_timer1->stop();
}

void GameWindow::resumeGravity() {
    m_timer1->start(std::max(m_periodLeft, 0));
}

void GameWindow::replay(std::vector<KeyPress> keys) {
    m_replaying = true;
    m_replayed = ReplayedKeys(std::move(keys));
    pressReplayedKeys();
    showChangedSquares();
}

void GameWindow::timer1Timer() {
    // The tick that ends a rest of a period brings the whole period back.
    if (m_timer1->interval() != m_period) {
        m_timer1->setInterval(m_period);
    }
    // Counted first: a tick that loses the game ends it before it returns.
    m_recorder.tick();
    GravityTick(m_state, *this, m_random);
    pressReplayedKeys();
    showChangedSquares();
}

void GameWindow::keyDown(int keyCode) {
    if (m_replaying && keyCode != VK_P) {
        return;
    }
    pressKey(keyCode);
    showChangedSquares();
}

void GameWindow::pressKey(int keyCode) {
    KeyDown(m_state, *this, keyCode);
    m_recorder.key(keyCode);
}

void GameWindow::pressReplayedKeys() {
    for (const int keyCode : m_replayed.after(m_recorder.ticks())) {
        pressKey(keyCode);
    }
}

void GameWindow::showChangedSquares() {
    for (const int k : m_state.Shape1.takeChanged()) {
        m_cellsToPaint.set(static_cast<std::size_t>(k));
        update(CellSquareRect(k));
    }
    for (const int j : m_state.Shape3.takeChanged()) {
        m_previewToPaint.set(static_cast<std::size_t>(j));
        update(PreviewSquareRect(j));
    }
}

void GameWindow::setTimerPeriod(int milliseconds) {
    m_period = milliseconds;
    m_timer1->start(milliseconds);
}

void GameWindow::playSound(std::string_view fileName) {
    m_sound.play(fileName);
}

void GameWindow::focusGameWindow() {
    activateWindow();
}

void GameWindow::setScoreCaption(std::int32_t score) {
    m_label3->setText(QString::number(score));
    m_label3->setAccessibleName(ScoreAccessibleName(score));
}

void GameWindow::showPause() {
    holdGravity();
    ShowMessage(this, tr(text::game::Pause));
    resumeGravity();
}

void GameWindow::endGame() {
    m_timer1->stop();
    emit gameLost();
}

} // namespace velmor
