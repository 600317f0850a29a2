/*
 * Builds a copy of a text in one pass, swapping its numbered places for values.
 */
#include "texts/fill.h"

#include <iterator>

namespace velmor::text {

std::string Filled(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string filled;
    filled.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const int number = at + 1 < text.size() && text[at] == '%' ? text[at + 1] - '0' : 0;
        // One digit makes a place: "%12" is value 1 followed by "2". With two values, "%3" fails
        // here and is copied character by character.
        if (number >= 1 && number <= 9 && static_cast<std::size_t>(number) <= values.size()) {
            filled += *std::next(values.begin(), number - 1);
            ++at;
        } else {
            filled += text[at];
        }
    }
    return filled;
}

} // namespace velmor::text
