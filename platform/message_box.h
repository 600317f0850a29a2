#pragma once

#include <QString>

class QWidget;

namespace velmor {

// Modal boxes titled "Velmor" whose buttons read in the game's language. Each returns when the
// player closes it; timers keep running meanwhile, so a caller that must stand still holds its own.

// "OK" only, no icon.
void ShowMessage(QWidget* parent, const QString& text);

// "OK" only, with the exclamation icon.
void ShowExclamation(QWidget* parent, const QString& text);

// "Sim" and "Não" (or their translations) with the exclamation icon; "Sim" is the default, so Enter
// answers yes. Returns whether the player answered yes.
bool AskYesNo(QWidget* parent, const QString& text);

// The text with every Windows path in it breakable after each of its separators: the toolkit
// would break a line only after a drive's colon ("C:" at one line's end, the whole rest of the
// path on the next). The drive keeps its first separator, and the text reads as it did.
QString WithBreaksInWindowsPaths(const QString& text);

} // namespace velmor
