// What every way of playing the game's sounds shares: where a sound file is found, and the beep.
#include "platform/sound.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace velmor {

QString FindSound(const QString& fileName) {
    const QFileInfo local(QDir::current(), fileName);
    if (local.isFile()) {
        return local.absoluteFilePath();
    }
    const QString bundled = QStringLiteral(":/assets/") + fileName;
    return QFileInfo(bundled).isFile() ? bundled : QString();
}

void Beep() {
    QApplication::beep();
}

} // namespace velmor
