#include "scores/score_messages.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace velmor {

namespace fs = std::filesystem;

namespace {

std::string Displayed(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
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

std::string ReasonText(std::error_code error) {
    struct Reason {
        std::errc error;
        const char* text;
    };
    static constexpr Reason Reasons[] = {
        {std::errc::permission_denied, "permissão negada"},
        {std::errc::operation_not_permitted, "permissão negada"},
        {std::errc::read_only_file_system, "o disco só permite leitura"},
        {std::errc::no_space_on_device, "não há espaço no disco"},
        {std::errc::is_a_directory, "há uma pasta com esse nome"},
        {std::errc::not_a_directory, "uma parte do caminho não é uma pasta"},
        {std::errc::file_exists, "uma parte do caminho não é uma pasta"},
        {std::errc::too_many_symbolic_link_levels, "há um ciclo de ligações simbólicas no caminho"},
        {std::errc::io_error, "erro de leitura ou gravação no disco"},
        {std::errc::filename_too_long, "o caminho é longo demais"},
    };
    for (const Reason& reason : Reasons) {
        if (error == reason.error) {
            return reason.text;
        }
    }
    return Filled("erro do sistema ({detail})", {{"{detail}", error.message()}});
}

std::string UnreadableOldFileReason(std::error_code error) {
    return Filled("o arquivo existente não pode ser lido ({reason})",
                  {{"{reason}", ReasonText(error)}});
}

std::string DamagedCopyFailedReason(const fs::path& copy) {
    return Filled("não foi possível guardar uma cópia do arquivo danificado em {path}",
                  {{"{path}", Displayed(copy)}});
}

std::string CannotReadMessage(const fs::path& path, std::string_view reason) {
    return Filled("Não foi possível ler os recordes em {path}: {reason}.",
                  {{"{path}", Displayed(path)}, {"{reason}", reason}});
}

std::string DamagedMessage(const fs::path& path, const fs::path& copy) {
    std::string text =
        Filled("O arquivo de recordes {path} está danificado.", {{"{path}", Displayed(path)}});
    if (!copy.empty()) {
        text += Filled(" Uma cópia foi guardada em {path}.", {{"{path}", Displayed(copy)}});
    }
    return text;
}

std::string CannotWriteMessage(const fs::path& path, std::string_view reason) {
    return Filled("Não foi possível gravar os recordes em {path}: {reason}.",
                  {{"{path}", Displayed(path)}, {"{reason}", reason}});
}

} // namespace velmor
