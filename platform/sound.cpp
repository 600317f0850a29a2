#include "platform/sound.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <map>

#include <canberra.h>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

namespace velmor {

namespace {

// Every sound of the game plays under this one id, so cancelling it stops whichever plays.
constexpr std::uint32_t GameSound = 1;

template <typename Function> Function Resolve(QLibrary& library, const char* name) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the symbols come untyped
    return reinterpret_cast<Function>(library.resolve(name));
}

// ALSA's error reports, which it writes to the terminal unless told otherwise: a dozen lines for
// every sound on a machine without a sound card.
// NOLINTNEXTLINE(cert-dcl50-cpp): ALSA's handler type is variadic.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Where the sound library plays through ALSA, ALSA's error reports are dropped: a sound that
// cannot play already gives the beep instead. Only ALSA's own reports go, through a handler of its
// own. ALSA is looked for only where the sound library has loaded it, and kept loaded from then on
// with the handler set.
void SilenceAlsaErrors() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (alsa == nullptr) {
        return;
    }
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* const symbol = dlsym(alsa, "snd_lib_error_set_handler");
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the symbol comes untyped
    const auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(symbol);
    if (setHandler != nullptr) {
        setHandler(&IgnoreAlsaError);
    }
}

// A bundled sound copied into a file that lives in memory only, so that nothing of it stays on
// disk whichever way the run ends. Null where it cannot be made.
std::unique_ptr<QFile> InMemoryCopy(const QString& resource) {
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    const int handle =
        memfd_create(QFile::encodeName(QFileInfo(resource).fileName()).constData(), MFD_CLOEXEC);
    if (handle < 0) {
        return nullptr;
    }
    auto copy = std::make_unique<QFile>();
    if (!copy->open(handle, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return nullptr;
    }
    const QByteArray bytes = source.readAll();
    if (copy->write(bytes) != bytes.size() || !copy->flush()) {
        return nullptr;
    }
    return copy;
}

// The desktop's event-sound library, loaded at run time at the first sound; it chooses and opens
// its audio backend when connected.
class SoundLibrary {
public:
    SoundLibrary() = default;
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    // Null where the library is missing or cannot start.
    static std::unique_ptr<SoundLibrary> open() {
        QLibrary library(QStringLiteral("canberra"), 0);
        auto opened = std::make_unique<SoundLibrary>();
        opened->m_create = Resolve<decltype(&ca_context_create)>(library, "ca_context_create");
        opened->m_destroy = Resolve<decltype(&ca_context_destroy)>(library, "ca_context_destroy");
        opened->m_cancel = Resolve<decltype(&ca_context_cancel)>(library, "ca_context_cancel");
        opened->m_play = Resolve<decltype(&ca_context_play)>(library, "ca_context_play");
        const auto connect = Resolve<decltype(&ca_context_open)>(library, "ca_context_open");
        if (!opened->m_create || !opened->m_destroy || !opened->m_cancel || !opened->m_play ||
            !connect || opened->m_create(&opened->m_context) != CA_SUCCESS) {
            return nullptr;
        }
        // Connected now rather than by the first sound, so that the backend it chose is loaded
        // and quietened before that sound plays.
        if (connect(opened->m_context) != CA_SUCCESS) {
            return nullptr;
        }
        SilenceAlsaErrors();
        return opened;
    }

    ~SoundLibrary() {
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

} // namespace

// The desktop's event-sound library, and the bundled sounds copied where it can read them.
class SoundPlayer::Backend {
public:
    // The path the library opens for a sound that FindSound found: the file itself, or a copy
    // in memory of a bundled one; empty where that copy cannot be made.
    QString fileOnDisk(const QString& found) {
        if (!found.startsWith(u':')) {
            return found;
        }
        std::unique_ptr<QFile>& copy = m_copies[found];
        if (!copy) {
            copy = InMemoryCopy(found);
        }
        // The sound library opens the copy afresh by this name, from the start.
        return copy ? QStringLiteral("/proc/self/fd/%1").arg(copy->handle()) : QString();
    }

    bool startPlaying(const QString& path) {
        if (!m_library) {
            m_library = SoundLibrary::open();
        }
        return m_library && m_library->play(QFile::encodeName(path));
    }

private:
    // Opened when a sound first reaches it, so that a run with no sound to play loads no audio
    // backend; tried again at the next sound where it could not open.
    std::unique_ptr<SoundLibrary> m_library;
    // The library reads files only: the bundled sounds' copies, made on first use; they go with
    // the player, or with the process however it ends.
    std::map<QString, std::unique_ptr<QFile>> m_copies;
};

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::play(std::string_view fileName) {
    if (!m_backend) {
        m_backend = std::make_unique<Backend>();
    }
    const QString path =
        m_backend->fileOnDisk(FindSound(QString::fromUtf8(fileName.data(), std::ssize(fileName))));
    if (path.isEmpty() || !m_backend->startPlaying(path)) {
        Beep();
    }
}

} // namespace velmor
