/*
 * Turns score file outcomes into sentences in the player's language. A message starts as a
 * constant from texts, goes through Spoken to the installed language, and then has its path,
 * reason or number filled in. Looking the text up before filling it keeps the lookup key the same
 * whatever the path. Clauses such as those of ReasonText are made to be put into the whole
 * messages at the end as their reason. The language pointer is the one state shared here, so it
 * has to be set before the first message is made.
 */
#include "scores/score_messages.h"

#include "texts/fill.h"
#include "texts/texts.h"

#include <cerrno>

namespace velmor {

namespace fs = std::filesystem;
namespace texts = text::score_file;

namespace {

// The language installed, the one piece of state of the messages: set once as the program
// starts, before any message is made.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the program's one setting
MessageLanguage Language = nullptr;

// A marked text in the player's language.
std::string Spoken(const char* text) {
    // With no language installed the text comes back as written, still with its places to fill.
    return Language != nullptr ? Language(texts::Context, text) : std::string(text);
}

} // namespace

std::string DisplayedPath(const fs::path& path) {
    // u8string gives UTF-8 on every system, but in C++20 its characters are char8_t, which do not
    // convert to std::string. The bytes are therefore copied one by one, unchanged.
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// A later call replaces the language for the messages made after it, and nullptr brings back the
// texts as written. The pointer is not guarded against use from several threads.
void SpeakMessagesIn(MessageLanguage language) {
    Language = language;
}

// Scans a table from portable error conditions to texts; the first match wins. An error of success
// matches no row and would read as number 0, so ask only after a failure.
std::string ReasonText(std::error_code error) {
    struct Reason {
        // A condition, not a raw number: comparing an error_code with it lets the code's category
        // map its own numbers, so errors of the system category can match too. EDQUOT and ESTALE
        // have no std::errc name and are cast from their errno values where the platform defines
        // them.
        std::errc error;
        const char* text;
    };
    // Every reason that a read or a save of the file can meet, never the C library's English.
    static constexpr Reason Reasons[] = {
        {std::errc::permission_denied, texts::PermissionDenied},
        {std::errc::operation_not_permitted, texts::PermissionDenied},
        {std::errc::read_only_file_system, texts::ReadOnlyDisk},
        {std::errc::no_space_on_device, texts::NoSpace},
        {std::errc::is_a_directory, texts::FolderInTheWay},
        {std::errc::not_a_directory, texts::NotAFolder},
        {std::errc::file_exists, texts::NotAFolder},
        {std::errc::too_many_symbolic_link_levels, texts::LinkLoop},
        {std::errc::io_error, texts::DiskError},
        {std::errc::filename_too_long, texts::PathTooLong},
        {std::errc::no_such_file_or_directory, texts::NoFolder},
#ifdef EDQUOT
        {static_cast<std::errc>(EDQUOT), texts::QuotaSpent},
#endif
        {std::errc::file_too_large, texts::FileTooLargeForDisk},
        {std::errc::too_many_files_open, texts::TooManyOpenInProgram},
        {std::errc::too_many_files_open_in_system, texts::TooManyOpenInSystem},
        {std::errc::not_enough_memory, texts::NoMemory},
        {std::errc::cross_device_link, texts::OtherDisk},
        {std::errc::device_or_resource_busy, texts::InUse},
        {std::errc::text_file_busy, texts::InUse},
        {std::errc::resource_unavailable_try_again, texts::Busy},
        {std::errc::interrupted, texts::Interrupted},
        {std::errc::invalid_argument, texts::Refused},
        {std::errc::not_supported, texts::NotSupported},
        {std::errc::operation_not_supported, texts::NotSupported},
        {std::errc::no_such_device, texts::NoDisk},
        {std::errc::no_such_device_or_address, texts::NoDisk},
        {std::errc::too_many_links, texts::TooManyLinks},
        {std::errc::value_too_large, texts::FileTooLarge},
        {std::errc::timed_out, texts::TimedOut},
#ifdef ESTALE
        {static_cast<std::errc>(ESTALE), texts::NetworkFileGone},
#endif
    };
    for (const Reason& reason : Reasons) {
        if (error == reason.error) {
            return Spoken(reason.text);
        }
    }
    // An error without a row still tells the player its number: a value of 71 that matches nothing
    // is filled in as "71".
    return text::Filled(Spoken(texts::SystemError), {std::to_string(error.value())});
}

std::string UnreadableOldFileReason(std::string_view reason) {
    return text::Filled(Spoken(texts::UnreadableOldFile), {reason});
}

std::string DamagedCopyFailedReason(const fs::path& copy) {
    return text::Filled(Spoken(texts::DamagedCopyFailed), {DisplayedPath(copy)});
}

std::string ReadOnlyFileReason() {
    return Spoken(texts::ReadOnlyFile);
}

std::string FolderHeldElsewhereReason() {
    return Spoken(texts::FolderHeldElsewhere);
}

std::string StorageRefusedReason() {
    return Spoken(texts::StorageRefused);
}

std::string NotBytesReason() {
    return Spoken(texts::NotBytes);
}

std::string NewerStorageReason() {
    return Spoken(texts::NewerStorage);
}

std::string CannotReadMessage(const fs::path& path, std::string_view reason) {
    return text::Filled(Spoken(texts::CannotRead), {DisplayedPath(path), reason});
}

std::string DamagedMessage(const fs::path& path, const fs::path& copy) {
    std::string message = text::Filled(Spoken(texts::Damaged), {DisplayedPath(path)});
    // An empty path means that no copy was kept, so the message then says nothing of one. The two
    // texts are joined with nothing between them; any space or line break has to be part of the
    // texts.
    if (!copy.empty()) {
        message += text::Filled(Spoken(texts::CopyKept), {DisplayedPath(copy)});
    }
    return message;
}

std::string CannotWriteMessage(const fs::path& path, std::string_view reason) {
    return text::Filled(Spoken(texts::CannotWrite), {DisplayedPath(path), reason});
}

std::string CannotKeepGameLogMessage(const fs::path& folder, std::string_view reason) {
    return text::Filled(Spoken(texts::CannotKeepGameLog), {DisplayedPath(folder), reason});
}

std::string CannotKeepWaitingGameMessage(const fs::path& file, std::string_view reason) {
    return text::Filled(Spoken(texts::CannotKeepWaitingGame), {DisplayedPath(file), reason});
}

} // namespace velmor
