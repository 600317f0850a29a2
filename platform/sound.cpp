#include "platform/sound.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryFile>

#include <canberra.h>

namespace velmor {

namespace {

// Every sound of the game plays under this one id, so cancelling it stops whichever plays.
constexpr std::uint32_t GameSound = 1;

template <typename Function> Function Resolve(QLibrary& library, const char* name) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the symbols come untyped
    return reinterpret_cast<Function>(library.resolve(name));
}

} // namespace

// The desktop's event-sound library, loaded at run time; it opens its audio backend itself at
// the first sound.
class SoundPlayer::Library {
public:
    Library() = default;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Null where the library is missing or cannot start.
    static std::unique_ptr<Library> open() {
        QLibrary library(QStringLiteral("canberra"), 0);
        auto opened = std::make_unique<Library>();
        opened->m_create = Resolve<decltype(&ca_context_create)>(library, "ca_context_create");
        opened->m_destroy = Resolve<decltype(&ca_context_destroy)>(library, "ca_context_destroy");
        opened->m_cancel = Resolve<decltype(&ca_context_cancel)>(library, "ca_context_cancel");
        opened->m_play = Resolve<decltype(&ca_context_play)>(library, "ca_context_play");
        if (!opened->m_create || !opened->m_destroy || !opened->m_cancel || !opened->m_play ||
            opened->m_create(&opened->m_context) != CA_SUCCESS) {
            return nullptr;
        }
        return opened;
    }

    ~Library() {
        if (m_context) {
            m_destroy(m_context);
        }
    }

    // The library checks and opens the file at once, and plays it on a thread of its own.
    bool play(const QByteArray& path) {
        m_cancel(m_context, GameSound);
        return m_play(m_context, GameSound, CA_PROP_MEDIA_FILENAME, path.constData(), nullptr) ==
               CA_SUCCESS;
    }

private:
    ca_context* m_context = nullptr;
    decltype(&ca_context_create) m_create = nullptr;
    decltype(&ca_context_destroy) m_destroy = nullptr;
    decltype(&ca_context_cancel) m_cancel = nullptr;
    decltype(&ca_context_play) m_play = nullptr;
};

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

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

bool SoundPlayer::startPlaying(const QString& path) {
    if (!m_library) {
        m_library = Library::open();
    }
    return m_library && m_library->play(QFile::encodeName(path));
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
