#pragma once

class QKeyEvent;

namespace velmor {

// The system's virtual-key code of a key press: letters and digits their upper-case ASCII code
// (P and p are both 80), Left 37, Up 38, Right 39, Down 40; 0 for a key without one.
// Modifiers do not change the code. A layout of another alphabet gives the Latin letter of the
// key's place, as Windows does: P pauses under a Cyrillic, Greek or Hebrew layout too.
int VirtualKeyCode(const QKeyEvent& event);

} // namespace velmor
