#pragma once

#include <string>
#include <vector>

namespace velmor::pagehost {

// What the engine asked of the page's host, in order ("sound row.wav", "beep", "pause 500",
// "record", "keep log", "message <text>", "menu", "close"); a test empties it when it likes.
std::vector<std::string>& Calls();

} // namespace velmor::pagehost
