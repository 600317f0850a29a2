#include "scores/score_messages.h"

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <utility>

namespace velmor {

namespace fs = std::filesystem;

namespace {

constexpr const char* Context = "velmor::ScoreMessages";

// Marks a text for the translators where it stands, under this file's context.
constexpr const char* Marked(const char* /*context*/, const char* text) {
    return text;
}

// The language installed, the one piece of state of the messages: set once as the program
// starts, before any message is made.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the program's one setting
MessageLanguage Language = nullptr;

// A marked text in the player's language.
std::string Spoken(const char* text) {
    return Language != nullptr ? Language(Context, text) : std::string(text);
}

// The text with each named place, such as {path}, filled with its value. The text is read once,
// so a value holding the name of a place (a folder named "{reason}") stays as it is.
std::string Filled(std::string_view text,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> places) {
    std::string filled;
    while (!text.empty()) {
        const auto* place = std::find_if(places.begin(), places.end(), [text](const auto& named) {
            return text.starts_with(named.first);
        });
        if (place != places.end()) {
            filled += place->second;
            text.remove_prefix(place->first.size());
        } else {
            filled += text.front();
            text.remove_prefix(1);
        }
    }
    return filled;
}

} // namespace

std::string DisplayedPath(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

void SpeakMessagesIn(MessageLanguage language) {
    Language = language;
}

std::string ReasonText(std::error_code error) {
    struct Reason {
        std::errc error;
        const char* text;
    };
    // Every reason that a read or a save of the file can meet, never the C library's English.
    static constexpr Reason Reasons[] = {
        {std::errc::permission_denied, Marked("velmor::ScoreMessages", "permissão negada")},
        {std::errc::operation_not_permitted, Marked("velmor::ScoreMessages", "permissão negada")},
        {std::errc::read_only_file_system,
         Marked("velmor::ScoreMessages", "o disco só permite leitura")},
        {std::errc::no_space_on_device, Marked("velmor::ScoreMessages", "não há espaço no disco")},
        {std::errc::is_a_directory, Marked("velmor::ScoreMessages", "há uma pasta com esse nome")},
        {std::errc::not_a_directory,
         Marked("velmor::ScoreMessages", "uma parte do caminho não é uma pasta")},
        {std::errc::file_exists,
         Marked("velmor::ScoreMessages", "uma parte do caminho não é uma pasta")},
        {std::errc::too_many_symbolic_link_levels,
         Marked("velmor::ScoreMessages", "há um ciclo de ligações simbólicas no caminho")},
        {std::errc::io_error,
         Marked("velmor::ScoreMessages", "erro de leitura ou gravação no disco")},
        {std::errc::filename_too_long, Marked("velmor::ScoreMessages", "o caminho é longo demais")},
        {std::errc::no_such_file_or_directory,
         Marked("velmor::ScoreMessages", "uma pasta do caminho não existe")},
#ifdef EDQUOT
        {static_cast<std::errc>(EDQUOT),
         Marked("velmor::ScoreMessages", "a cota de disco do jogador se esgotou")},
#endif
        {std::errc::file_too_large,
         Marked("velmor::ScoreMessages", "o arquivo ficou grande demais para o disco")},
        {std::errc::too_many_files_open,
         Marked("velmor::ScoreMessages", "há arquivos demais abertos no programa")},
        {std::errc::too_many_files_open_in_system,
         Marked("velmor::ScoreMessages", "há arquivos demais abertos no sistema")},
        {std::errc::not_enough_memory, Marked("velmor::ScoreMessages", "falta memória")},
        {std::errc::cross_device_link,
         Marked("velmor::ScoreMessages", "o arquivo e a sua pasta estão em discos diferentes")},
        {std::errc::device_or_resource_busy,
         Marked("velmor::ScoreMessages", "o arquivo está em uso")},
        {std::errc::text_file_busy, Marked("velmor::ScoreMessages", "o arquivo está em uso")},
        {std::errc::resource_unavailable_try_again,
         Marked("velmor::ScoreMessages", "o sistema está ocupado; tente de novo")},
        {std::errc::interrupted, Marked("velmor::ScoreMessages", "a operação foi interrompida")},
        {std::errc::invalid_argument,
         Marked("velmor::ScoreMessages", "o disco recusou a operação")},
        {std::errc::not_supported,
         Marked("velmor::ScoreMessages", "o disco não permite essa operação")},
        {std::errc::operation_not_supported,
         Marked("velmor::ScoreMessages", "o disco não permite essa operação")},
        {std::errc::no_such_device, Marked("velmor::ScoreMessages", "o disco não está disponível")},
        {std::errc::no_such_device_or_address,
         Marked("velmor::ScoreMessages", "o disco não está disponível")},
        {std::errc::too_many_links,
         Marked("velmor::ScoreMessages", "o arquivo tem ligações demais")},
        {std::errc::value_too_large, Marked("velmor::ScoreMessages", "o arquivo é grande demais")},
        {std::errc::timed_out, Marked("velmor::ScoreMessages", "o disco não respondeu a tempo")},
#ifdef ESTALE
        {static_cast<std::errc>(ESTALE),
         Marked("velmor::ScoreMessages", "o arquivo na rede não está mais disponível")},
#endif
    };
    for (const Reason& reason : Reasons) {
        if (error == reason.error) {
            return Spoken(reason.text);
        }
    }
    return Filled(Spoken(Marked("velmor::ScoreMessages", "erro do sistema número {number}")),
                  {{"{number}", std::to_string(error.value())}});
}

std::string UnreadableOldFileReason(std::string_view reason) {
    return Filled(
        Spoken(Marked("velmor::ScoreMessages", "o arquivo existente não pode ser lido ({reason})")),
        {{"{reason}", reason}});
}

std::string DamagedCopyFailedReason(const fs::path& copy) {
    return Filled(
        Spoken(Marked("velmor::ScoreMessages",
                      "não foi possível guardar uma cópia do arquivo danificado em {path}")),
        {{"{path}", DisplayedPath(copy)}});
}

std::string ReadOnlyFileReason() {
    return Spoken(Marked("velmor::ScoreMessages", "o arquivo só permite leitura"));
}

std::string FolderHeldElsewhereReason() {
    return Spoken(
        Marked("velmor::ScoreMessages", "a pasta do arquivo está bloqueada por outro programa"));
}

std::string StorageRefusedReason() {
    return Spoken(Marked("velmor::ScoreMessages", "o navegador recusou o armazenamento"));
}

std::string NotBytesReason() {
    return Spoken(Marked("velmor::ScoreMessages", "o navegador guarda outra coisa em seu lugar"));
}

std::string NewerStorageReason() {
    return Spoken(Marked("velmor::ScoreMessages",
                         "os recordes guardados são de uma versão mais nova do jogo"));
}

std::string CannotReadMessage(const fs::path& path, std::string_view reason) {
    return Filled(Spoken(Marked("velmor::ScoreMessages",
                                "Não foi possível ler os recordes em {path}: {reason}.")),
                  {{"{path}", DisplayedPath(path)}, {"{reason}", reason}});
}

std::string DamagedMessage(const fs::path& path, const fs::path& copy) {
    std::string text = Filled(
        Spoken(Marked("velmor::ScoreMessages", "O arquivo de recordes {path} está danificado.")),
        {{"{path}", DisplayedPath(path)}});
    if (!copy.empty()) {
        //: Follows the sentence above, so it starts with a space; {path} is the copy
        text +=
            Filled(Spoken(Marked("velmor::ScoreMessages", " Uma cópia foi guardada em {path}.")),
                   {{"{path}", DisplayedPath(copy)}});
    }
    return text;
}

std::string CannotWriteMessage(const fs::path& path, std::string_view reason) {
    return Filled(Spoken(Marked("velmor::ScoreMessages",
                                "Não foi possível gravar os recordes em {path}: {reason}.")),
                  {{"{path}", DisplayedPath(path)}, {"{reason}", reason}});
}

} // namespace velmor
