#pragma once

// What the score file tells the player, in the player's language: the texts of texts/texts.h
// with the path and the reason put in.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace velmor {

// How the messages reach the player's language: the program hands each text, written in
// Portuguese with its places, to the language it installs, and gets it back in the player's
// language. Until one is installed every text reads as it is written.
using MessageLanguage = std::string (*)(const char* context, const char* text);
void SpeakMessagesIn(MessageLanguage language);

// A path as the player reads it, in UTF-8, whatever the system's own form of it.
std::string DisplayedPath(const std::filesystem::path& path);

// Why a call of the system failed, as a clause: "permissão negada".
std::string ReasonText(std::error_code error);

// Why a write leaves the file there as it is, as a clause.
std::string UnreadableOldFileReason(std::string_view reason);
std::string DamagedCopyFailedReason(const std::filesystem::path& copy);
std::string ReadOnlyFileReason();
// Why a game is not recorded: another program kept the file's folder locked through the wait.
std::string FolderHeldElsewhereReason();
// Why the browser's storage kept nothing: it refused the page, or its data went meanwhile.
std::string StorageRefusedReason();
// Why the browser's stored score file cannot be read: something other than bytes is kept there.
std::string NotBytesReason();
// Why the browser's stored score file cannot be opened: a newer version of the game has made its
// storage over into a form this one does not know.
std::string NewerStorageReason();

// The texts of the exclamation boxes: a score file that cannot be read, one that is damaged
// (with where its copy was kept, when it was), and one that cannot be written.
std::string CannotReadMessage(const std::filesystem::path& path, std::string_view reason);
std::string DamagedMessage(const std::filesystem::path& path, const std::filesystem::path& copy);
std::string CannotWriteMessage(const std::filesystem::path& path, std::string_view reason);
// The text of the exclamation box for a game's log that could not be kept in the folder.
std::string CannotKeepGameLogMessage(const std::filesystem::path& folder, std::string_view reason);
// The text of the exclamation box for a game played for the table server that could not be kept
// in the file of games waiting for it.
std::string CannotKeepWaitingGameMessage(const std::filesystem::path& file,
                                         std::string_view reason);

} // namespace velmor
