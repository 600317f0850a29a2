#pragma once

#include <string_view>

namespace velmor {

// Hands an address ("mailto:..." or a web address) to the desktop's default handler. A failure
// is not reported: the contact links simply do nothing then.
void ShellOpen(std::string_view address);

} // namespace velmor
