// Velmor: reads the command line and starts at the menu window; the program then goes from menu
// to game and back until the player closes a window.
#include "app/command_line.h"
#include "platform/score_file_path.h"
#include "run/language.h"
#include "ui/language.h"
#include "ui/program.h"

#include <QApplication>
#include <QStringList>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

// The toolkit calls its message handler as a plain function, which can reach nothing else.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the handler's only store
std::vector<HeldMessage> HeldMessages;

// The lines of a failed start, in the player's language, put in before the application starts.
struct StartFailureLines {
    QByteArray noDisplay;
    QString failed;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): read by the handler alone
StartFailureLines FailureLines;

void PrepareStartFailureLines(const velmor::Translations& words) {
    constexpr const char* context = "velmor::Start";
    FailureLines.noDisplay =
        words
            .text(context, QT_TRANSLATE_NOOP("velmor::Start",
                                             "velmor: não foi possível abrir as janelas: nenhuma "
                                             "tela disponível (verifique DISPLAY ou "
                                             "WAYLAND_DISPLAY)."))
            .toLocal8Bit();
    FailureLines.failed =
        words.text(context, QT_TRANSLATE_NOOP("velmor::Start",
                                              "velmor: não foi possível abrir as janelas: %1"));
}

// The platform plugins' own words when they cannot reach their window system (X11, Wayland).
bool SaysNoDisplay(const HeldMessage& held) {
    return held.text.contains(u"could not connect to display") ||
           held.text.contains(u"Failed to create wl_display");
}

// The line of a failed start with the toolkit's own account: what its platform plugins said, then
// its last word.
QByteArray StartFailureLine(const QString& lastWord) {
    QStringList parts;
    for (const HeldMessage& held : HeldMessages) {
        if (held.category.starts_with("qt.qpa")) {
            parts << held.text.simplified();
        }
    }
    parts << lastWord.simplified();
    return FailureLines.failed.arg(parts.join(u"; ")).toLocal8Bit();
}

// The toolkit aborts the program when its platform cannot start, after a few lines of its own.
// While the application starts, its messages are held back: a start that fails says so in one
// line, with the toolkit's reason unless it is the want of a display, and ends the program with 1.
void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        if (std::ranges::any_of(HeldMessages, SaysNoDisplay)) {
            std::fprintf(stderr, "%s\n", FailureLines.noDisplay.constData());
        } else {
            std::fprintf(stderr, "%s\n", StartFailureLine(text).constData());
        }
        std::_Exit(EXIT_FAILURE);
    }
    HeldMessages.push_back({type, context.category != nullptr ? context.category : "", text});
}

// A start that succeeds passes the held messages on as they came.
void PassOnHeldMessages(QtMessageHandler handler) {
    qInstallMessageHandler(handler);
    for (const HeldMessage& held : HeldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.c_str());
        qt_message_output(held.type, context, held.text);
    }
    HeldMessages.clear();
}

// Large passing buffers (the icon's pictures as they go to a new window, the menu's drawings) go
// back to the system as soon as they are freed. Left to itself, glibc raises its threshold after
// the first one is freed, and later ones stay in the heap for the rest of the run.
void ReturnLargeBuffersToTheSystem() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

// A Windows window program has no console of its own: what it prints (the help, the version, a
// mistake on the command line, a failed start) goes where its output was sent, else to the console
// of the command prompt it was started from, in UTF-8 for the Portuguese letters. Started from
// Explorer, with neither, it prints nothing.
void PrintToStartingConsole() {
#ifdef _WIN32
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if ((output != nullptr && output != INVALID_HANDLE_VALUE) ||
        AttachConsole(ATTACH_PARENT_PROCESS) == FALSE) {
        return;
    }
    SetConsoleOutputCP(CP_UTF8);
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
#endif
}

} // namespace

int main(int argc, char** argv) {
    ReturnLargeBuffersToTheSystem();
    PrintToStartingConsole();
    velmor::Translations words(
        velmor::ChooseLanguage(velmor::SystemLanguages(), velmor::TranslatedLanguages()));
    const velmor::CommandLine line = velmor::ReadCommandLine(argc, argv, words);
    if (!line.error.empty()) {
        std::fprintf(stderr, "%s\n", line.error.c_str());
        return 2;
    }
    if (line.help) {
        std::fputs(velmor::HelpText(velmor::DefaultScoreFilePath(), words).c_str(), stdout);
        return EXIT_SUCCESS;
    }
    if (line.version) {
        std::printf("velmor %s\n", VELMOR_VERSION);
        return EXIT_SUCCESS;
    }

    PrepareStartFailureLines(words);
    const QtMessageHandler handler = qInstallMessageHandler(HoldStartMessage);
    QApplication app(argc, argv);
    words.install();
    QApplication::setApplicationName(QStringLiteral("velmor"));
    QApplication::setApplicationVersion(QStringLiteral(VELMOR_VERSION));
    // Lets the desktop match the windows with the installed launcher and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMOR_APP_ID));
    PassOnHeldMessages(handler);

    velmor::Program program(velmor::ScoreFilePath(line.scoreFile),
                            velmor::FormerScoreFilePath(line.scoreFile), line.seed);
    program.start();
    return QApplication::exec();
}
