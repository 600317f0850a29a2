#include "platform/sound.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>

namespace velmor {

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::play(std::string_view fileName) {
    const QUrl source = FindSound(QString::fromUtf8(fileName.data(), std::ssize(fileName)));
    if (source.isEmpty() || QMediaDevices::defaultAudioOutput().isNull()) {
        Beep();
        return;
    }
    if (!m_effect) {
        m_effect = std::make_unique<QSoundEffect>();
    }
    // The effect loads and plays on its own; a file it cannot decode just stays silent.
    m_effect->stop();
    m_effect->setSource(source);
    m_effect->play();
}

QUrl FindSound(const QString& fileName) {
    const QFileInfo local(QDir::current(), fileName);
    if (local.isFile()) {
        return QUrl::fromLocalFile(local.absoluteFilePath());
    }
    const QString bundled = QStringLiteral(":/assets/") + fileName;
    if (QFileInfo(bundled).isFile()) {
        return QUrl(QStringLiteral("qrc") + bundled);
    }
    return {};
}

void Beep() {
    QApplication::beep();
}

} // namespace velmor
