#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace velmor {

class SharedTables;
struct TablesAnswer;

// The shared tables' window: each speed's board of all time and of the day's game, the player's
// standing there, publishing under the menu's name, playing on the board shown, watching a listed
// game, erasing the player's data, and the games that wait for the server.
class TablesWindow : public QWidget {
    Q_OBJECT

public:
    // name() gives the name the menu's box holds now.
    TablesWindow(SharedTables& tables, std::function<QString()> name, QWidget* parent = nullptr);

    // Why the server did not answer as asked, told in the window; and any other word for the
    // player.
    void tellUnavailable(const TablesAnswer& answer);
    void tell(const QString& text);

signals:
    // A game on the board shown (speed 1..3, "all" or "today").
    void playRequested(int speed, const QString& board);
    // A listed game's log, to show again.
    void watchRequested(const QByteArray& log);

private:
    int speed() const;
    QString board() const;
    void showBoard();
    void showWaiting();
    void watch();
    void erase();

    SharedTables& m_tables;
    std::function<QString()> m_name;
    QComboBox* m_speed;
    QComboBox* m_board;
    QListWidget* m_entries;
    QLabel* m_standing;
    QCheckBox* m_publish;
    QPushButton* m_watch;
    QLabel* m_waiting;
    QLabel* m_told;
};

} // namespace velmor
