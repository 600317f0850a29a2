#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace velmor::text {

// The text with each place %1, %2 ... filled with the value of its number, as the toolkit's own
// texts are. The text is read once, so a value holding a place ("%2" in a folder's name) stays as
// it is; a place without a value stays too.
std::string Filled(std::string_view text, std::initializer_list<std::string_view> values);

} // namespace velmor::text
