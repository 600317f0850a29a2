#pragma once

namespace velmor {

// Has the names Liberation Serif and Liberation Sans, which the title and the windows' texts are
// drawn with, stand for the faces of fonts-liberation2 (version 2), the ones the game's look is
// made with. The system's font list may name an older copy instead (fonts-liberation 1.x installed
// beside), which has other letter shapes; such a face is registered again from its
// fonts-liberation2 file, which then stands for the name. On Windows the files are carried in the
// program, and registered only where the system lacks the layouts' own face (as under wine).
// Checked once per run; needs the application object.
void useLiberation2Faces();

} // namespace velmor
