#include "ui/program_icon.h"

#include "assets/bundled.h"
#include "platform/png_image.h"
#include "platform/x11_window_icon.h"

#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

namespace velmor {

namespace {

// The bundled icon-<size>.png files, listed once. Picked by name: a wildcard filter would load the
// regular-expression library for this one listing.
const QStringList& IconFiles() {
    static const QStringList files = [] {
        const QDir folder(QStringLiteral(":/assets"));
        QStringList found;
        for (const QString& file : folder.entryList(QDir::Files)) {
            if (file.startsWith(QStringLiteral("icon-"))) {
                found.append(folder.filePath(file));
            }
        }
        return found;
    }();
    return files;
}

// Where the toolkit offers the icon itself: read once and shared by every window, which would
// otherwise each hold its own copy of every size.
QIcon ProgramIcon() {
    static const QIcon icon = [] {
        QIcon read;
        for (const QString& file : IconFiles()) {
            read.addPixmap(QPixmap::fromImage(ReadPngImage(file)));
        }
        return read;
    }();
    return icon;
}

} // namespace

void ShowProgramIcon(QWidget& window) {
    if (!OfferX11WindowIcon(window, QString::fromLatin1(BundledX11IconProperty))) {
        window.setWindowIcon(ProgramIcon());
    }
}

} // namespace velmor
