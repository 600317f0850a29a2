#pragma once

namespace velmor {

// Tells screen readers what the toolkit cannot tell by itself: the program's two windows are
// windows (a bare widget would read as a filler), and its contact links are links that can be
// focused and pressed. Every window and link calls it; it acts once.
void InstallAccessibleInterfaces();

} // namespace velmor
