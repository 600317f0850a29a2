#include "scores/extended_attributes.h"

#include "scores/score_system.h"

#include <cerrno>
#include <string>

#include <sys/types.h>
#include <sys/xattr.h>

namespace velmor {

namespace fs = std::filesystem;

namespace {

// What the system gives for a query of the attribute list or an attribute's value, that says how
// long it is first: the bytes, or an error. Tried again when it grew in between.
template <typename Query> std::error_code QueryAttribute(const Query& query, std::string& bytes) {
    for (;;) {
        errno = 0;
        const ssize_t size = query(nullptr, 0);
        if (size < 0) {
            return LastError();
        }
        bytes.resize(static_cast<std::size_t>(size));
        const ssize_t got = query(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return {};
        }
        if (errno != ERANGE) {
            return LastError();
        }
    }
}

// Errors of an attribute that this process may not set, or this disk not hold: such an attribute
// is left behind, as with the group.
bool MayNotBeSet(std::error_code error) {
    return error == std::errc::operation_not_permitted || error == std::errc::permission_denied ||
           error == std::errc::not_supported || error == std::errc::operation_not_supported ||
           error == std::errc::invalid_argument;
}

} // namespace

std::error_code KeepAttributesOf(const fs::path& old, int file) {
    std::string names;
    std::error_code error = QueryAttribute(
        [&old](char* into, std::size_t size) { return listxattr(old.c_str(), into, size); }, names);
    if (error) {
        return MayNotBeSet(error) ? std::error_code{} : error;
    }
    for (std::size_t at = 0; at < names.size() && !error; at = names.find('\0', at) + 1) {
        const char* name = names.c_str() + at;
        std::string value;
        error = QueryAttribute(
            [&old, name](char* into, std::size_t size) {
                return getxattr(old.c_str(), name, into, size);
            },
            value);
        // An attribute removed meanwhile, or one this process may not read, stays behind; one
        // the disk fails to give would be lost.
        if (error) {
            if (error == std::errc::no_message_available || MayNotBeSet(error)) {
                error.clear();
            }
            continue;
        }
        errno = 0;
        if (fsetxattr(file, name, value.data(), value.size(), 0) != 0 &&
            !MayNotBeSet(LastError())) {
            error = LastError();
        }
    }
    return error;
}

} // namespace velmor
