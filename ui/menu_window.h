#pragma once

#include "ui/program_state.h"

#include <QWidget>

#include <array>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace velmor {

class ContactLink;
class NameValidator;
struct MenuLoad;

// The start window "Velmor2": the three score tables, the name box, the speed choice, the play
// button, the title art and the contact links. It is made anew for every showing; its
// construction is its load, which refills everything from the score file and the program-wide
// values. It closes itself (deleting itself) once the play button has accepted a name.
class MenuWindow : public QWidget {
    Q_OBJECT

public:
    explicit MenuWindow(ProgramState& state, QWidget* parent = nullptr);

    // Whether the name box holds a name to play under, as the play button asks: PlayerName and
    // TickInterval are then set; otherwise the player is told, and the box takes the focus.
    bool acceptPlayer();

signals:
    // The play button accepted the name: PlayerName and TickInterval are set. The window closes
    // right after this returns, so the receiver shows the game window first.
    void gameRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // The arrow keys in the speed group.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    std::array<QWidget*, 9> tabStops() const;
    QRadioButton* chosenOption() const;
    bool chooseByArrowKey(int index, int key);
    void describeForScreenReaders();
    void putName(const QString& name);

    void load();
    void fillScoreLists(const MenuLoad& menu);
    void restoreSpeed();
    void selectOptionFromCode(int index);

    void option1Click(int index);
    void list2Click(int index);
    void command1Click();
    static void lblMailClick();
    static void label3Click();

    void reportDamagedFile();

    ProgramState& m_state;
    // From the load's choice of the remembered speed until the next option click, so that the
    // choice made while loading does not move the focus.
    bool m_suppressFocus = false;
    // The damaged-file message found by the load, shown once the window is up.
    QString m_damageMessage;

    ContactLink* m_lblMail = nullptr;
    ContactLink* m_label3 = nullptr;
    QLineEdit* m_text1 = nullptr;
    NameValidator* m_nameValidator = nullptr;
    std::array<QRadioButton*, 3> m_option1{};
    QPushButton* m_command1 = nullptr;
    std::array<QListWidget*, 3> m_list1{};
    std::array<QListWidget*, 3> m_list2{};
};

} // namespace velmor
