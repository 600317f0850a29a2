#pragma once

#include <filesystem>
#include <system_error>

namespace velmor {

// Gives the open file the extended attributes of the file at old, among them its access list
// (system.posix_acl_access), which editors that save such files keep too. An attribute this
// process may not set, or the disk not hold, is left behind, as the group is.
std::error_code KeepAttributesOf(const std::filesystem::path& old, int file);

} // namespace velmor
