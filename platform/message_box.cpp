#include "platform/message_box.h"

#include "texts/texts.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace velmor {

namespace {

const QString Title = QString::fromUtf8(text::Title);

void ShowOk(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, Title, text, QMessageBox::NoButton, parent);
    box.setDefaultButton(box.addButton(
        QCoreApplication::translate(text::message_box::Context, text::message_box::Ok),
        QMessageBox::AcceptRole));
    box.exec();
}

} // namespace

void ShowMessage(QWidget* parent, const QString& text) {
    ShowOk(parent, QMessageBox::NoIcon, text);
}

void ShowExclamation(QWidget* parent, const QString& text) {
    ShowOk(parent, QMessageBox::Warning, text);
}

bool AskYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, Title, text, QMessageBox::NoButton, parent);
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
