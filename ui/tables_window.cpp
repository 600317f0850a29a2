/*
 * Shows the shared tables' boards in a window and turns the player's choices into requests to
 * SharedTables and its client. Changing the speed or the board asks the server for that board; the
 * answer comes later through a callback, which fills the list and the player's standing. Each
 * listed entry carries its game's identifier, which watching uses to fetch the log. Starting a
 * game and replaying a log are left to whoever receives playRequested and watchRequested. Messages
 * about answers share one label, where a new one replaces the last.
 */
#include "ui/tables_window.h"

#include "platform/message_box.h"
#include "texts/texts.h"
#include "ui/shared_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmor {

namespace {

// Speeds count from 1 and the names from 0: speed 3 takes the name at index 2. The context is the
// menu window's, so its translations serve here too.
QString SpeedName(int speed) {
    return QCoreApplication::translate("velmor::MenuWindow", text::menu::SpeedNames.at(speed - 1));
}

std::string Translated(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
}

} // namespace

TablesWindow::TablesWindow(SharedTables& tables, std::function<QString()> name, QWidget* parent)
    : QWidget(parent), m_tables(tables), m_name(std::move(name)), m_speed(new QComboBox(this)),
      m_board(new QComboBox(this)), m_entries(new QListWidget(this)), m_standing(new QLabel(this)),
      m_publish(new QCheckBox(tr(text::tables::Publish), this)),
      m_watch(new QPushButton(tr(text::tables::Watch), this)), m_waiting(new QLabel(this)),
      m_told(new QLabel(this)) {
    // Closing deletes the window, so a reply may arrive when it is gone; a QPointer held by the
    // callback tells.
    setObjectName("Tables");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr(text::tables::Title));
    m_entries->setObjectName("Entries");
    for (int speed = 1; speed <= 3; ++speed) {
        // The number goes in as the item's data, so speed() does not depend on the translated
        // label.
        m_speed->addItem(SpeedName(speed), speed);
    }
    m_board->addItem(tr(text::tables::AllTime), "all");
    m_board->addItem(tr(text::tables::Today), "today");
    m_publish->setChecked(tables.keeping().Publish);
    m_waiting->setWordWrap(true);
    m_told->setWordWrap(true);
    auto* play = new QPushButton(tr(text::tables::Play), this);
    auto* erase = new QPushButton(tr(text::tables::Erase), this);

    auto* choice = new QHBoxLayout;
    choice->addWidget(m_speed);
    choice->addWidget(m_board);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(play);
    buttons->addWidget(m_watch);
    buttons->addWidget(erase);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(m_entries);
    layout->addWidget(m_standing);
    layout->addWidget(m_publish);
    layout->addLayout(buttons);
    layout->addWidget(m_waiting);
    layout->addWidget(m_told);

    // Connected after the boxes are filled: the first item added to an empty box becomes current
    // and would already ask for a board.
    connect(m_speed, &QComboBox::currentIndexChanged, this, &TablesWindow::showBoard);
    connect(m_board, &QComboBox::currentIndexChanged, this, &TablesWindow::showBoard);
    // clicked comes from the player alone, not from setChecked, so putting the box back after a
    // failure sends no second request.
    connect(m_publish, &QCheckBox::clicked, this, [this](bool publish) {
        m_tables.publish(publish, m_name(), [this](const TablesAnswer& answer) {
            if (answer.Status != 200) {
                m_publish->setChecked(m_tables.keeping().Publish);
                tellUnavailable(answer);
            }
            showBoard();
        });
    });
    connect(play, &QPushButton::clicked, this, [this] { emit playRequested(speed(), board()); });
    connect(m_watch, &QPushButton::clicked, this, &TablesWindow::watch);
    connect(erase, &QPushButton::clicked, this, &TablesWindow::erase);
    connect(&tables, &SharedTables::waitingChanged, this, &TablesWindow::showWaiting);
    connect(&tables, &SharedTables::refused, this, [this](std::int32_t score, const QString& why) {
        tell(tr(text::tables::Refused).arg(score).arg(why));
    });
    showWaiting();
    showBoard();
}

int TablesWindow::speed() const {
    return m_speed->currentData().toInt();
}

QString TablesWindow::board() const {
    return m_board->currentData().toString();
}

// The choice is remembered with the request. If speed 1 is asked for and the player moves to speed
// 2 before the answer, (1, "all") no longer equals (2, "all") and the late answer is dropped.
// player() makes and keeps an identifier if there is none yet.
void TablesWindow::showBoard() {
    m_tables.client().board(
        speed(), board(), m_tables.player(),
        [this, shown = QPointer(this),
         asked = std::pair(speed(), board())](const TablesAnswer& answer) {
            // An answer for a board chosen before is not the board shown.
            if (!shown || asked != std::pair(speed(), board())) {
                return;
            }
            // Emptied before the status is looked at, so a failed request does not leave another
            // board's entries under the new choice.
            m_entries->clear();
            if (answer.Status != 200) {
                m_standing->clear();
                tellUnavailable(answer);
                return;
            }
            const QJsonObject listed = answer.json();
            for (const QJsonValue entry : listed.value("entries").toArray()) {
                const QJsonObject e = entry.toObject();
                // Given the list as parent, the item adds itself to it and is deleted by the next
                // clear().
                auto* item = new QListWidgetItem(tr(text::tables::Entry)
                                                     .arg(e.value("rank").toInt())
                                                     .arg(e.value("name").toString())
                                                     .arg(e.value("score").toInt())
                                                     .arg(e.value("date").toString()),
                                                 m_entries);
                item->setData(Qt::UserRole, e.value("game").toString());
            }
            const QJsonObject player = listed.value("player").toObject();
            // A missing "player" reads as an empty object, which shows as no standing.
            m_standing->setText(player.isEmpty() ? tr(text::tables::NoStanding)
                                                 : tr(text::tables::Standing)
                                                       .arg(player.value("rank").toInt())
                                                       .arg(player.value("score").toInt()));
        });
}

void TablesWindow::showWaiting() {
    m_waiting->setText(
        QString::fromStdString(WaitingGamesText(m_tables.keeping().Unsent, Translated)));
}

void TablesWindow::tellUnavailable(const TablesAnswer& answer) {
    tell(tr(text::tables::Unavailable).arg(answer.Error));
}

void TablesWindow::tell(const QString& text) {
    m_told->setText(text);
}

// The item is read before the request and not touched in the answer, since the list may be
// refilled meanwhile. With no row chosen nothing is sent.
void TablesWindow::watch() {
    const QListWidgetItem* item = m_entries->currentItem();
    if (item == nullptr) {
        return;
    }
    m_tables.client().game(item->data(Qt::UserRole).toString(),
                           [this, shown = QPointer(this)](const TablesAnswer& answer) {
                               if (!shown) {
                                   return;
                               }
                               if (answer.Status != 200) {
                                   tellUnavailable(answer);
                                   return;
                               }
                               // The log is passed on unchecked; the receiver finds out whether it
                               // is a whole game.
                               emit watchRequested(answer.Body);
                           });
}

void TablesWindow::erase() {
    if (!AskYesNo(this, tr(text::tables::EraseQuestion))) {
        return;
    }
    // SharedTables forgets the player before this callback runs, so that happens even when the
    // window has closed; what is skipped then is the telling.
    m_tables.erase([this, shown = QPointer(this)](const TablesAnswer& answer) {
        if (!shown) {
            return;
        }
        tell(answer.Status == 204 ? tr(text::tables::Erased)
                                  : tr(text::tables::Unavailable).arg(answer.Error));
        m_publish->setChecked(false);
        showBoard();
    });
}

} // namespace velmor
