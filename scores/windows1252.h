#pragma once

#include <string>
#include <string_view>

namespace velmor {

// The score file keeps one byte per character in Windows-1252 on every system; names are UTF-8
// in memory. The five bytes the code page leaves undefined read as U+0081, U+008D, U+008F,
// U+0090 and U+009D, so any byte sequence reads and writes back unchanged.
std::string Windows1252ToUtf8(std::string_view bytes);

// Characters the code page cannot hold, and bytes that are not UTF-8, become '?'.
std::string Utf8ToWindows1252(std::string_view text);

} // namespace velmor
