// Velmor: reads the command line and starts at the menu window; the program then goes from menu
// to game and back until the player closes a window.
#include "app/command_line.h"
#include "platform/score_file_path.h"
#include "run/language.h"
#include "texts/texts.h"
#include "ui/language.h"
#include "ui/program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QStringList>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef _WIN32
#include <windows.h>
// The shell's declarations need the system's first.
#include <shellapi.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes the UTF-8 text where the stream goes. A Windows console takes it through its
// wide-character call, which shows every letter whatever the console's code page; a file or a
// pipe takes the bytes themselves, as on every other system.
void Print(std::FILE* stream, const QByteArray& text) {
#ifdef _WIN32
    const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode) != 0) {
        const std::wstring wide = QString::fromUtf8(text).toStdWString();
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
#endif
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stream);
    std::fflush(stream);
}

void PrintLine(std::FILE* stream, const QByteArray& text) {
    Print(stream, text + '\n');
}

// Prints what a command said, and gives how it ends.
int PrintResult(const velmor::CommandResult& result) {
    Print(stdout, QByteArray::fromStdString(result.out));
    if (!result.err.empty()) {
        PrintLine(stderr, QByteArray::fromStdString(result.err));
    }
    return result.exitCode;
}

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
    QString fewColors;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): read by the handler alone
StartFailureLines FailureLines;

void PrepareStartFailureLines(const velmor::Translations& words) {
    FailureLines.noDisplay =
        words.text(velmor::text::start::Context, velmor::text::start::NoDisplay).toUtf8();
    FailureLines.failed =
        words.text(velmor::text::start::Context, velmor::text::start::WindowsFailed);
    FailureLines.fewColors =
        words.text(velmor::text::start::Context, velmor::text::start::FewColors);
}

// The toolkit paints a window only on a screen of thousands of colours or more: on one of 256
// (an X server started at 8 bits a point) its painter never begins, and a window's first paint
// would crash.
constexpr int FewestColorBits = 15;

bool ScreenTakesPaint() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen == nullptr || screen->depth() >= FewestColorBits;
}

QByteArray FewColorsLine() {
    const int depth = QGuiApplication::primaryScreen()->depth();
    return FailureLines.failed.arg(FailureLines.fewColors.arg(depth).arg(FewestColorBits)).toUtf8();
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
    return FailureLines.failed.arg(parts.join(u"; ")).toUtf8();
}

// The toolkit aborts the program when its platform cannot start, after a few lines of its own.
// While the application starts, its messages are held back: a start that fails says so in one
// line, with the toolkit's reason unless it is the want of a display, and ends the program with 1.
void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        PrintLine(stderr, std::ranges::any_of(HeldMessages, SaysNoDisplay)
                              ? FailureLines.noDisplay
                              : StartFailureLine(text));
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

#ifdef _WIN32
// Ctrl+C and Ctrl+Break in the console the program was started from are the command prompt's:
// they never end the program, whose windows ask before they close.
BOOL WINAPI IgnoreConsoleKeys(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}
#endif

// A Windows window program has no console of its own: what it prints (the help, the version, a
// mistake on the command line, a failed start) goes where its output was sent, else to the console
// of the command prompt it was started from. Started from Explorer, with neither, it prints
// nothing.
void PrintToStartingConsole() {
#ifdef _WIN32
    SetConsoleCtrlHandler(IgnoreConsoleKeys, TRUE);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if ((output != nullptr && output != INVALID_HANDLE_VALUE) ||
        AttachConsole(ATTACH_PARENT_PROCESS) == FALSE) {
        return;
    }
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    SetStdHandle(STD_OUTPUT_HANDLE, console);
    SetStdHandle(STD_ERROR_HANDLE, console);
    // The toolkit's own messages go through the C library's streams.
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
#endif
}

// Once the windows are open the program leaves the console it was started from, so that closing
// that console cannot end a game: Windows ends every program attached to a console that closes,
// and gives Ctrl+C there to every one of them.
void LeaveStartingConsole() {
#ifdef _WIN32
    if (GetConsoleWindow() != nullptr) {
        std::fflush(stdout);
        std::fflush(stderr);
        FreeConsole();
    }
#endif
}

// The words of the command line in UTF-8. Windows gives the narrow ones in the ANSI code page,
// which has no room for most letters a path may hold, so there they come from the wide ones.
std::vector<std::string> CommandLineWords([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#ifdef _WIN32
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> words;
    for (int index = 0; wide != nullptr && index < count; ++index) {
        words.push_back(QString::fromWCharArray(wide[index]).toStdString());
    }
    LocalFree(wide);
    return words;
#else
    return {argv, argv + argc};
#endif
}

} // namespace

int main(int argc, char** argv) {
    ReturnLargeBuffersToTheSystem();
    PrintToStartingConsole();
    velmor::Translations words(
        velmor::ChooseLanguage(velmor::SystemLanguages(), velmor::TranslatedLanguages()));
    const std::vector<std::string> arguments = CommandLineWords(argc, argv);
    std::vector<const char*> pointers;
    pointers.reserve(arguments.size());
    for (const std::string& argument : arguments) {
        pointers.push_back(argument.c_str());
    }
    const velmor::CommandLine line =
        velmor::ReadCommandLine(static_cast<int>(pointers.size()), pointers.data(), words);
    if (!line.error.empty()) {
        PrintLine(stderr, QByteArray::fromStdString(line.error));
        return 2;
    }
    if (line.help) {
        Print(stdout,
              QByteArray::fromStdString(velmor::HelpText(velmor::DefaultScoreFilePath(), words)));
        return EXIT_SUCCESS;
    }
    if (line.version) {
        PrintLine(stdout, QByteArrayLiteral("velmor ") + VELMOR_VERSION);
        return EXIT_SUCCESS;
    }
    // A log is checked before any window opens: one that is not a whole game is refused without
    // a display.
    std::optional<velmor::GameLog> replayed;
    if (line.verify || line.replay) {
        // The reasons the system gives reach the player's language through an application's
        // translations, which need no display.
        const QCoreApplication checking(argc, argv);
        words.install();
        velmor::VerifiedGameLog verified =
            velmor::VerifyGameLogFile(line.verify ? *line.verify : *line.replay, words);
        if (line.verify || verified.Result.exitCode != 0) {
            return PrintResult(verified.Result);
        }
        replayed = std::move(verified.Log);
    }

    PrepareStartFailureLines(words);
    const QtMessageHandler handler = qInstallMessageHandler(HoldStartMessage);
    QApplication app(argc, argv);
    words.install();
    QApplication::setApplicationName(QStringLiteral("velmor"));
    QApplication::setApplicationVersion(QStringLiteral(VELMOR_VERSION));
    // Lets the desktop match the windows with the installed launcher and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMOR_APP_ID));
    if (!ScreenTakesPaint()) {
        PrintLine(stderr, FewColorsLine());
        return EXIT_FAILURE;
    }
    PassOnHeldMessages(handler);
    LeaveStartingConsole();

    velmor::Program program(velmor::ScoreFilePath(line.scoreFile),
                            velmor::FormerScoreFilePath(line.scoreFile), line.seed);
    const char* tables = std::getenv("VELMOR_TABLES");
    if (const std::string server = line.tables.value_or(tables != nullptr ? tables : "");
        !server.empty()) {
        program.playForTables(QUrl(QString::fromStdString(server)));
    }
    if (replayed) {
        program.replay(*replayed);
    } else {
        program.start();
    }
    return QApplication::exec();
}
