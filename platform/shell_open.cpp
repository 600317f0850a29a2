/*
 * Turns UTF-8 bytes into a URL for the desktop; the view needs no terminating null.
 */
#include "platform/shell_open.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace velmor {

void ShellOpen(std::string_view address) {
    const auto text = QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size()));
    QDesktopServices::openUrl(QUrl(text));
}

} // namespace velmor
