#include "platform/virtual_key.h"

#include <QKeyEvent>

#include <string_view>

namespace velmor {

namespace {

struct KeyCode {
    int qtKey;
    int virtualKey;
};

// Keys whose Qt code differs from their virtual-key code.
constexpr KeyCode SpecialKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},  {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},       {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},    {Qt::Key_CapsLock, 20},    {Qt::Key_Escape, 27},  {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},         {Qt::Key_Home, 36},    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},       {Qt::Key_Right, 39},       {Qt::Key_Down, 40},    {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},      {Qt::Key_Meta, 91},    {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
};

constexpr int NumpadZero = 96;
constexpr int FunctionKeyOne = 112;

// A letter of another alphabet (Cyrillic ze, Greek pi, Hebrew pe where P stands).
bool IsNonLatinLetter(const QKeyEvent& event) {
    const QString text = event.text();
    return text.size() == 1 && text.front().isLetter() && text.front().unicode() > 0x7F;
}

#ifndef _WIN32
// The rows of letters of a keyboard, by the numbers X11 and Wayland give the keys' places.
struct LetterRow {
    quint32 firstPlace;
    std::string_view letters;
};
constexpr LetterRow LetterRows[] = {{24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};
#endif

// The Latin letter at the key's place. Windows gives a letter key its Latin code whatever the
// layout; elsewhere the key's place tells it.
int LatinLetterAtPlace(const QKeyEvent& event) {
#ifdef _WIN32
    const quint32 key = event.nativeVirtualKey();
    return key >= 'A' && key <= 'Z' ? static_cast<int>(key) : 0;
#else
    const quint32 place = event.nativeScanCode();
    for (const LetterRow& row : LetterRows) {
        if (place >= row.firstPlace && place - row.firstPlace < row.letters.size()) {
            return row.letters[place - row.firstPlace];
        }
    }
    return 0;
#endif
}

} // namespace

int VirtualKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return keypad ? NumpadZero + key - Qt::Key_0 : key;
    }
    // Qt already gives letters their upper-case code and the space bar 32.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Space) {
        return key;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return FunctionKeyOne + key - Qt::Key_F1;
    }
    for (const KeyCode& special : SpecialKeys) {
        if (special.qtKey == key) {
            return special.virtualKey;
        }
    }
    return IsNonLatinLetter(event) ? LatinLetterAtPlace(event) : 0;
}

} // namespace velmor
