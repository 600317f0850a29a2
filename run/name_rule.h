#pragma once

#include <string_view>

namespace velmor {

// The name box, on the desktop and on the page alike. The score file keeps names in
// Windows-1252, so what is typed must be a character that code page holds and no control
// character: what is typed is what the file keeps. Typing stops at twelve characters. A name put
// in from the file (picked from a list, or the last game's) arrives whole, whatever its length or
// characters, and may then be edited: shortened, cleared or changed, but never lengthened past
// the typing limit or its own length, and never given a character that could not be typed.
//
// Whether the box takes an edit that turns its text from before into after (both UTF-8). What
// the edit put in (all that after holds between what the two texts share at their start and at
// their end) is judged as a whole, so an input method's text is taken whole or not at all.
bool NameBoxTakes(std::string_view before, std::string_view after);

} // namespace velmor
