#include "ui/menu_window.h"

#include "assets/art.h"
#include "assets/bundled.h"
#include "assets/raw_image.h"
#include "look/settings.h"
#include "platform/message_box.h"
#include "platform/shell_open.h"
#include "run/menu.h"
#include "run/name_rule.h"
#include "scores/score_file.h"
#include "scores/score_state.h"
#include "texts/texts.h"
#include "ui/accessibility.h"
#include "ui/contact_link.h"
#include "ui/drawn_picture.h"
#include "ui/language.h"
#include "ui/layout_qt.h"
#include "ui/program_icon.h"
#include "ui/window_place.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTimer>
#include <QValidator>
#include <qdrawutil.h>

#include <algorithm>
#include <string>

namespace velmor {

namespace {

namespace menu_layout = layout::menu;

void Place(QWidget* widget, const QString& name, const layout::Rect& place) {
    widget->setObjectName(name);
    widget->setGeometry(ToQRect(place));
}

void SetColor(QWidget* widget, QPalette::ColorRole role, Color color) {
    QPalette palette = widget->palette();
    palette.setColor(role, ToQColor(color));
    widget->setPalette(palette);
}

// A label's font and text colour.
void SetLook(QLabel* label, const layout::TextLook& look) {
    label->setFont(LayoutFont(look.font));
    if (look.color) {
        SetColor(label, QPalette::WindowText, *look.color);
    }
}

// "JOGAR!": a flat grey face with a raised two-pixel edge, sunk while pressed, painted here rather
// than by the style, whose gradient would not keep the face's colour and whose way of showing the
// focus is a tinted face; here a dotted rectangle inside the edge is the only sign of it.
class PlayButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), ToQColor(menu_layout::Command1Face));
        const QColor light = ToQColor(menu_layout::Command1Edge.light);
        const QColor dark = ToQColor(menu_layout::Command1Edge.dark);
        drawEdge(painter, isDown() ? dark : light, isDown() ? light : dark);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect().adjusted(Edge, Edge, -Edge, -Edge),
                         Qt::AlignCenter | Qt::TextShowMnemonic, text());
        if (hasFocus()) {
            QPen dots(Qt::black, 0);
            dots.setDashPattern({1, 1});
            painter.setPen(dots);
            painter.drawRect(rect().adjusted(4, 4, -5, -5));
        }
    }

private:
    static constexpr int Edge = menu_layout::Command1Edge.width;

    // Each ring of the edge: the top and left sides in one colour, the bottom and right in the
    // other, meeting on the diagonal at the two far corners.
    void drawEdge(QPainter& painter, const QColor& topLeft, const QColor& bottomRight) const {
        const int w = width();
        const int h = height();
        for (int ring = 0; ring < Edge; ++ring) {
            painter.fillRect(ring, ring, w - 2 * ring - 1, 1, topLeft);
            painter.fillRect(ring, ring, 1, h - 2 * ring - 1, topLeft);
            painter.fillRect(ring + 1, h - ring - 1, w - 2 * ring - 1, 1, bottomRight);
            painter.fillRect(w - ring - 1, ring + 1, 1, h - 2 * ring - 1, bottomRight);
        }
    }
};

// "Velocidade": the style's group frame, its picture taken here as the build decoded it; the style
// itself would decode its PNG at every start, trying every image plugin installed to read it.
// Under another style the frame is left wholly to it.
class SpeedFrame final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (m_picture.isNull() ||
            style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0) {
            QGroupBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        // The frame starts below the caption, where the style starts it.
        const int top = std::max(style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight),
                                 option.fontMetrics.height()) +
                        CaptionGap;
        qDrawBorderPixmap(&painter, rect().adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6), m_picture);
        option.subControls &= ~QStyle::SC_GroupBoxFrame;
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
    }

private:
    static constexpr int CaptionGap = 3;
    const QPixmap m_picture =
        QPixmap::fromImage(BundledRawImage(QString::fromLatin1(BundledGroupFrame)));
};

// A level's score list and name list scroll as one, whatever scrolls them (wheel, keys, scroll
// bar, a selection brought into view), so that every score stays beside its own name. Only the
// name list shows a scroll bar, which leaves the score list its whole width for the digits.
void ScrollTogether(QListWidget* scores, QListWidget* names) {
    scores->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar* scoreBar = scores->verticalScrollBar();
    QScrollBar* nameBar = names->verticalScrollBar();
    QObject::connect(scoreBar, &QScrollBar::valueChanged, nameBar, &QScrollBar::setValue);
    QObject::connect(nameBar, &QScrollBar::valueChanged, scoreBar, &QScrollBar::setValue);
}

} // namespace

// The name box asks the run's name rule about every edit, from the text it holds to the one the
// edit would leave.
class NameValidator final : public QValidator {
public:
    using QValidator::QValidator;

    // The text the box holds now, set or edited.
    void holds(const QString& text) { m_before = text.toStdString(); }

    State validate(QString& input, int&) const override {
        return NameBoxTakes(m_before, input.toStdString()) ? Acceptable : Invalid;
    }

private:
    std::string m_before;
};

MenuWindow::MenuWindow(ProgramState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    setAttribute(Qt::WA_DeleteOnClose);
    ReadAsWindow(*this);
    buildControls();
    describeForScreenReaders();
    load();
    m_text1->setFocus();
}

void MenuWindow::buildControls() {
    setObjectName(QStringLiteral("Velmor2"));
    setWindowTitle(QString::fromUtf8(text::Title));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(LayoutFont(menu_layout::DefaultFont));
    PlaceOnScreen(*this, ToQRect(menu_layout::Place));
    setFixedSize(ToQRect(menu_layout::Place).size());

    // Created back to front: the credit line and the links lie over the title's lower half.
    auto* image1 = new QLabel(this);
    Place(image1, "Image1", menu_layout::Image1);
    image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ShowDrawnPicture(image1, drawPiecesPicture, BundledPiecesPicture);

    auto* msWordArt1 = new QLabel(this);
    Place(msWordArt1, "MSWordArt1", menu_layout::MSWordArt1);
    msWordArt1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ShowDrawnPicture(msWordArt1, drawTitle, BundledTitle);

    // The three labels size themselves to their texts from their top-left corners.
    auto* label1 = new QLabel(CreditLineText(), this);
    Place(label1, "Label1", menu_layout::Label1);
    SetLook(label1, menu_layout::Label1Look);
    label1->setAlignment(Qt::AlignCenter);
    label1->adjustSize();

    m_lblMail = new ContactLink(QString::fromUtf8(ContactMail), this);
    Place(m_lblMail, "lblMail", menu_layout::LblMail);
    connect(m_lblMail, &ContactLink::activated, this, &MenuWindow::lblMailClick);
    m_label3 = new ContactLink(QString::fromUtf8(ContactHomepage), this);
    Place(m_label3, "Label3", menu_layout::Label3);
    connect(m_label3, &ContactLink::activated, this, &MenuWindow::label3Click);
    for (QLabel* link : {m_lblMail, m_label3}) {
        SetLook(link, menu_layout::LinkLook);
        link->adjustSize();
    }

    auto* nameLabel = new QLabel(tr(text::menu::NameLabel), this);
    Place(nameLabel, "Label2(3)", menu_layout::Label2[SpeedLevels]);

    m_text1 = new QLineEdit(this);
    Place(m_text1, "Text1", menu_layout::Text1);
    m_nameValidator = new NameValidator(m_text1);
    m_text1->setValidator(m_nameValidator);
    connect(m_text1, &QLineEdit::textChanged, m_nameValidator, &NameValidator::holds);
    nameLabel->setBuddy(m_text1);

    auto* frame1 = new SpeedFrame(tr(text::menu::Speed), this);
    Place(frame1, "Frame1", menu_layout::Frame1);
    for (int index = 0; index < 3; ++index) {
        m_option1[index] = new QRadioButton(tr(text::menu::SpeedNames[index]), frame1);
        Place(m_option1[index], QStringLiteral("Option1(%1)").arg(index),
              menu_layout::Option1[index]);
        connect(m_option1[index], &QRadioButton::clicked, this,
                [this, index] { option1Click(index); });
        m_option1[index]->installEventFilter(this);
    }
    m_option1[1]->setChecked(true);

    m_command1 = new PlayButton(tr(text::menu::Play), this);
    Place(m_command1, "Command1", menu_layout::Command1);
    m_command1->setFont(LayoutFont(menu_layout::Command1Font));
    m_command1->setDefault(true);
    connect(m_command1, &QPushButton::clicked, this, &MenuWindow::command1Click);

    for (int index = 0; index < 3; ++index) {
        const QString suffix = QStringLiteral("(%1)").arg(index);
        auto* heading = new QLabel(tr(text::menu::SpeedNames[index]), this);
        Place(heading, QStringLiteral("Label2") + suffix, menu_layout::Label2[index]);

        m_list1[index] = new QListWidget(this);
        Place(m_list1[index], QStringLiteral("List1") + suffix, menu_layout::List1[index]);
        m_list2[index] = new QListWidget(this);
        Place(m_list2[index], QStringLiteral("List2") + suffix, menu_layout::List2[index]);
        for (QListWidget* list : {m_list1[index], m_list2[index]}) {
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            // A long name is cut at the edge rather than giving the narrow list a scroll bar.
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setTextElideMode(Qt::ElideNone);
            SetColor(list, QPalette::Base, menu_layout::ListBackgrounds[index]);
            SetColor(list, QPalette::Text, menu_layout::ListText);
        }
        ScrollTogether(m_list1[index], m_list2[index]);
        // A name is taken on every change of the selection (mouse or arrow keys) and again when
        // the selected name is clicked after the box was edited.
        connect(m_list2[index], &QListWidget::itemSelectionChanged, this,
                [this, index] { list2Click(index); });
        connect(m_list2[index], &QListWidget::itemClicked, this,
                [this, index] { list2Click(index); });
    }
    ShowProgramIcon(*this);
}

// The name box, the speed group, "JOGAR!", then the tables from left to right. As in any option
// group, Tab stops once in the speed group, at the chosen option.
std::array<QWidget*, 9> MenuWindow::tabStops() const {
    return {m_text1,    chosenOption(), m_command1, m_list1[0], m_list2[0],
            m_list1[1], m_list2[1],     m_list1[2], m_list2[2]};
}

QRadioButton* MenuWindow::chosenOption() const {
    return *std::ranges::find_if(m_option1, &QRadioButton::isChecked);
}

// The arrow keys choose the option above or below the focused one; like a click, the choice
// sends the focus back to the name box. The ends of the group do not wrap round.
bool MenuWindow::chooseByArrowKey(int index, int key) {
    int step = 0;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    default:
        return false;
    }
    const int next = index + step;
    if (next >= 0 && next < static_cast<int>(m_option1.size())) {
        m_option1[next]->click();
    }
    return true;
}

void MenuWindow::describeForScreenReaders() {
    setAccessibleDescription(tr(text::menu::WindowDescription));
    auto* image1 = findChild<QWidget*>(QStringLiteral("Image1"));
    image1->setAccessibleName(tr(text::menu::PictureName));
    image1->setAccessibleDescription(tr(text::menu::PictureDescription));
    auto* msWordArt1 = findChild<QWidget*>(QStringLiteral("MSWordArt1"));
    msWordArt1->setAccessibleName(QString::fromUtf8(text::Title));
    msWordArt1->setAccessibleDescription(tr(text::menu::TitleDescription));
    m_lblMail->setAccessibleDescription(tr(text::menu::MailDescription));
    m_label3->setAccessibleDescription(tr(text::menu::HomepageDescription));
    m_text1->setAccessibleDescription(tr(text::menu::NameDescription).arg(PlayerNameLength));
    m_command1->setAccessibleDescription(tr(text::menu::PlayDescription));
    for (int index = 0; index < 3; ++index) {
        const QString level = tr(text::menu::SpeedNames[index]);
        const QString speed = tr(text::menu::SpeedAdjectives[index]);
        m_option1[index]->setAccessibleDescription(tr(text::menu::OptionDescription).arg(speed));
        m_list1[index]->setAccessibleName(tr(text::menu::ScoresName).arg(level));
        m_list1[index]->setAccessibleDescription(tr(text::menu::ScoresDescription).arg(speed));
        m_list2[index]->setAccessibleName(tr(text::menu::NamesName).arg(level));
        m_list2[index]->setAccessibleDescription(tr(text::menu::NamesDescription).arg(speed));
    }
}

void MenuWindow::load() {
    QString problem;
    const MenuLoad menu = LoadMenu(m_state, [this, &problem](ScoreState& scores) {
        const std::filesystem::path file =
            ScoreFileToRead(m_state.ScoreFile, m_state.FormerScoreFile);
        const ScoreFileRead read = ReadScoreFile(scores, file);
        problem = QString::fromStdString(ReadFailureMessage(file, read));
        return !problem.isEmpty();
    });
    if (menu.TellProblem) {
        m_damageMessage = problem;
    }
    fillScoreLists(menu);
    restoreSpeed();
    putName(QString::fromStdString(m_state.Scores.PlayerName));
}

void MenuWindow::fillScoreLists(const MenuLoad& menu) {
    for (std::size_t index = 0; index < menu.Lists.size(); ++index) {
        for (const ScoreEntry& entry : menu.Lists[index]) {
            m_list1[index]->addItem(QString::number(entry.Score));
            const QString name = QString::fromStdString(entry.Name);
            m_list2[index]->addItem(name);
            // A long name is cut at the list's edge, the more once the scroll bar shows: the
            // tooltip tells it whole, so that names that differ at the end never look alike.
            m_list2[index]->item(m_list2[index]->count() - 1)->setToolTip(name);
        }
    }
}

// The speed of the last game, chosen without moving the focus.
void MenuWindow::restoreSpeed() {
    m_suppressFocus = true;
    selectOptionFromCode(m_state.Scores.SpeedLevel - 1);
}

// Selecting from code raises the option's click as the player's selection does, even when the
// option was already selected (as "Médio" is when the window is made): the flag that keeps the
// focus still is then always cleared by the load itself.
void MenuWindow::selectOptionFromCode(int index) {
    m_option1[index]->setChecked(true);
    option1Click(index);
}

void MenuWindow::option1Click(int index) {
    m_state.Scores.SpeedLevel = index + 1;
    if (!m_suppressFocus) {
        m_text1->setFocus();
    }
    m_suppressFocus = false;
}

void MenuWindow::list2Click(int index) {
    const auto selected = m_list2[index]->selectedItems();
    putName(selected.isEmpty() ? QString() : selected.first()->text());
}

// A name put in from code replaces the whole content, whatever it holds.
void MenuWindow::putName(const QString& name) {
    m_nameValidator->holds(name);
    m_text1->setText(name);
}

void MenuWindow::command1Click() {
    if (acceptPlayer()) {
        emit gameRequested();
        close();
    }
}

bool MenuWindow::acceptPlayer() {
    if (AcceptPlayer(m_state, m_text1->text().toStdString())) {
        return true;
    }
    ShowExclamation(this, tr(text::menu::NoName));
    m_text1->setFocus();
    return false;
}

void MenuWindow::lblMailClick() {
    ShellOpen(std::string("mailto:") + ContactMail);
}

void MenuWindow::label3Click() {
    ShellOpen(ContactHomepage);
}

void MenuWindow::reportDamagedFile() {
    ShowExclamation(this, m_damageMessage);
    m_damageMessage.clear();
}

void MenuWindow::keyPressEvent(QKeyEvent* event) {
    // Enter anywhere in the window presses the default button; the controls pass it up here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_command1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MenuWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_damageMessage.isEmpty()) {
        QTimer::singleShot(0, this, &MenuWindow::reportDamagedFile);
    }
}

bool MenuWindow::focusNextPrevChild(bool next) {
    const auto stops = tabStops();
    QWidget* focus = focusWidget();
    if (std::ranges::find(m_option1, focus) != m_option1.end()) {
        focus = chosenOption();
    }
    const auto* const at = std::ranges::find(stops, focus);
    // From anywhere else (a link a screen reader focused) the keyboard goes back to the name box.
    if (at == stops.end()) {
        m_text1->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    const std::size_t count = stops.size();
    const auto index = static_cast<std::size_t>(at - stops.begin());
    stops[(index + (next ? 1 : count - 1)) % count]->setFocus(next ? Qt::TabFocusReason
                                                                   : Qt::BacktabFocusReason);
    return true;
}

bool MenuWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* const option = std::ranges::find(m_option1, watched);
    if (option != m_option1.end() && event->type() == QEvent::KeyPress &&
        chooseByArrowKey(static_cast<int>(option - m_option1.begin()),
                         static_cast<QKeyEvent*>(event)->key())) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmor
