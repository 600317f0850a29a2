#include "platform/sound.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <canberra.h>

namespace velmor {

namespace {

// Every sound of the game plays under this one id, so cancelling it stops whichever plays.
constexpr std::uint32_t GameSound = 1;

} // namespace

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer() {
    if (m_context) {
        ca_context_destroy(m_context);
    }
}

void SoundPlayer::play(std::string_view fileName) {
    const QString path =
        fileOnDisk(FindSound(QString::fromUtf8(fileName.data(), std::ssize(fileName))));
    if (path.isEmpty() || !startPlaying(path)) {
        Beep();
    }
}

QString SoundPlayer::fileOnDisk(const QString& found) {
    if (!found.startsWith(u':')) {
        return found;
    }
    std::unique_ptr<QTemporaryFile>& copy = m_copies[found];
    if (!copy) {
        copy.reset(QTemporaryFile::createNativeFile(found));
    }
    return copy ? copy->fileName() : QString();
}

// The library checks and opens the file at once, and plays it on a thread of its own.
bool SoundPlayer::startPlaying(const QString& path) {
    if (!m_context) {
        if (ca_context_create(&m_context) != CA_SUCCESS) {
            m_context = nullptr;
            return false;
        }
        ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Velmor", nullptr);
    }
    ca_context_cancel(m_context, GameSound);
    return ca_context_play(m_context, GameSound, CA_PROP_MEDIA_FILENAME,
                           QFile::encodeName(path).constData(), nullptr) == CA_SUCCESS;
}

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
