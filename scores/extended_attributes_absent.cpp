#include "scores/extended_attributes.h"

namespace velmor {

// The browser's file system, in the page's memory, keeps no extended attributes.
std::error_code KeepAttributesOf(const std::filesystem::path&, int) {
    return {};
}

} // namespace velmor
