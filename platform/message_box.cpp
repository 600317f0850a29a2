#include "platform/message_box.h"

#include "texts/texts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace velmor {

namespace {

const QString Title = QString::fromUtf8(text::Title);

// The text as the box shows it: Windows' paths break at their separators.
QString BoxText(const QString& text) {
#ifdef _WIN32
    return WithBreaksInWindowsPaths(text);
#else
    return text;
#endif
}

bool IsDriveSeparator(const QString& text, qsizetype at) {
    return at >= 2 && text[at - 1] == u':' && text[at - 2].isLetter() &&
           (at == 2 || !text[at - 3].isLetterOrNumber());
}

// Whether the separator at comes between two names: the separators that open a path (a root's,
// a network path's two) stay with the name after them.
bool EndsAName(const QString& text, qsizetype at) {
    const auto named = [&text](qsizetype place) {
        return place >= 0 && place < text.size() && text[place] != u'\\' && !text[place].isSpace();
    };
    return named(at - 1) && named(at + 1);
}

// The window manager's title bar holds, beside the title, the box's icon and its buttons: room the
// toolkit leaves out when it fits a short box to its text, so that "Pause." showed no title.
constexpr int TitleBarRoom = 150;

// A box whose title bar has room for its title: the toolkit sizes a box by its layout alone, so
// the room is held by an empty item across the layout's last row.
void MakeRoomForTheTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                               .horizontalAdvance(box.windowTitle());
    grid->addItem(
        new QSpacerItem(titleWidth + TitleBarRoom, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
        grid->rowCount(), 0, 1, grid->columnCount());
}

void ShowOk(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, Title, BoxText(text), QMessageBox::NoButton, parent);
    MakeRoomForTheTitle(box);
    box.setDefaultButton(box.addButton(
        QCoreApplication::translate(text::message_box::Context, text::message_box::Ok),
        QMessageBox::AcceptRole));
    box.exec();
}

} // namespace

QString WithBreaksInWindowsPaths(const QString& text) {
    constexpr QChar Break(0x200B);  // a zero-width space: a line may break there
    constexpr QChar Joiner(0x2060); // a word joiner: no line breaks there
    QString shown;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const bool separator = text[at] == u'\\';
        if (separator && IsDriveSeparator(text, at)) {
            shown += Joiner;
        }
        shown += text[at];
        if (separator && EndsAName(text, at)) {
            shown += Break;
        }
    }
    return shown;
}

void ShowMessage(QWidget* parent, const QString& text) {
    ShowOk(parent, QMessageBox::NoIcon, text);
}

void ShowExclamation(QWidget* parent, const QString& text) {
    ShowOk(parent, QMessageBox::Warning, text);
}

bool AskYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, Title, BoxText(text), QMessageBox::NoButton, parent);
    MakeRoomForTheTitle(box);
    QPushButton* yes = box.addButton(
        QCoreApplication::translate(text::message_box::Context, text::message_box::Yes),
        QMessageBox::YesRole);
    box.addButton(QCoreApplication::translate(text::message_box::Context, text::message_box::No),
                  QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == static_cast<QAbstractButton*>(yes);
}

} // namespace velmor
