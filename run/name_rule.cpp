#include "run/name_rule.h"

#include "scores/score_state.h"
#include "scores/windows1252.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace velmor {

namespace {

// The text cut into its characters, each as its UTF-8 bytes; a byte that starts no character
// stands alone.
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> characters;
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text.front());
        std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        length = std::min(length, text.size());
        for (std::size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                length = 1;
                break;
            }
        }
        characters.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return characters;
}

// One character the player may type: Windows-1252 holds it, and it is no control character
// (C0, DEL, and the C1 range that only the code page's undefined bytes read as).
bool Typable(std::string_view character) {
    const std::string byte = Utf8ToWindows1252(character);
    if (byte.size() != 1 || Windows1252ToUtf8(byte) != character) {
        return false;
    }
    const auto code = static_cast<unsigned char>(byte.front());
    const bool c1 = character.size() == 2 && character.front() == '\xC2' &&
                    static_cast<unsigned char>(character.back()) < 0xA0;
    return code >= 0x20 && code != 0x7F && !c1;
}

} // namespace

bool NameBoxTakes(std::string_view before, std::string_view after) {
    const std::vector<std::string_view> old = Characters(before);
    const std::vector<std::string_view> now = Characters(after);
    if (now.size() > std::max<std::size_t>(PlayerNameLength, old.size())) {
        return false;
    }
    const std::size_t shared = std::min(old.size(), now.size());
    const auto start = static_cast<std::size_t>(
        std::mismatch(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(shared), now.begin())
            .first -
        old.begin());
    std::size_t end = 0;
    while (end < shared - start && old[old.size() - 1 - end] == now[now.size() - 1 - end]) {
        ++end;
    }
    return std::all_of(now.begin() + static_cast<std::ptrdiff_t>(start),
                       now.end() - static_cast<std::ptrdiff_t>(end), Typable);
}

} // namespace velmor
