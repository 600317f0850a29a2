/*
 * Turns the one-shot calls of the platform files into loops that finish the job, and follows
 * symbolic links to the file behind them. Both transfer loops clear errno before each call, so a
 * value left by earlier work is never taken for this call's reason.
 */
#include "scores/score_system.h"

#include <cerrno>

namespace velmor {

namespace fs = std::filesystem;

namespace {

// The longest chain of symbolic links that the system follows.
constexpr int LongestLinkChain = 40;

bool IsLink(const fs::path& path) {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

} // namespace

std::error_code LastError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

fs::path FileBehind(const fs::path& path) {
    fs::path file = path;
    for (int followed = 0; IsLink(file); ++followed) {
        std::error_code error;
        const fs::path target = fs::read_symlink(file, error);
        // Forty links are followed; a forty-first is met with followed at 40 and gives back the
        // path first asked for.
        if (error || followed == LongestLinkChain) {
            return path;
        }
        // A relative target counts from the link's own folder; an absolute one replaces the whole
        // path.
        file = file.parent_path() / target;
    }
    return file;
}

std::ptrdiff_t ReadNext(int file, char* into, std::size_t size) {
    for (;;) {
        errno = 0;
        const auto got = ReadSome(file, into, size);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

std::error_code WriteAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        errno = 0;
        const auto written = WriteSome(file, bytes);
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno != EINTR) {
            // Nothing written with errno still 0 ends here as EIO instead of looping forever.
            return LastError();
        }
    }
    return {};
}

} // namespace velmor
