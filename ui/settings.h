#pragma once

#include <QCoreApplication>
#include <QString>

namespace velmor {

// The program's fixed texts that are ours to choose, shown by both windows.
inline constexpr const char* CreditLine =
    QT_TRANSLATE_NOOP("velmor::Settings", "Feito pela equipe Velmor");
inline constexpr const char* ContactMail = "contato@velmor.example.org";
inline constexpr const char* ContactHomepage = "https://velmor.example.org/";

// The credit line in the game's language.
inline QString CreditLineText() {
    return QCoreApplication::translate("velmor::Settings", CreditLine);
}

} // namespace velmor
