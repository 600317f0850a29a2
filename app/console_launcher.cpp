// velmor.com, the command prompt's way to the game. The prompt finds it before velmor.exe, a window
// program that it would neither wait for nor take an exit code from: this console program runs the
// velmor.exe beside it with the same command line, passes on what it prints, waits for it and ends
// with its exit code.
#include <windows.h>

#include <cstddef>
#include <string>
#include <thread>

namespace {

// The velmor.exe beside this program: its own path with the program's extension.
std::wstring GamePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.replace(path.find_last_of(L'.'), std::wstring::npos, L".exe");
}

// The command line after this program's own name, as the prompt gave it, so that the words reach
// the game exactly as typed. The name ends at the first blank outside quotes, as the C library
// reads it.
std::wstring Arguments() {
    const wchar_t* line = GetCommandLineW();
    bool quoted = false;
    for (; *line != L'\0' && (quoted || (*line != L' ' && *line != L'\t')); ++line) {
        if (*line == L'"') {
            quoted = !quoted;
        }
    }
    return line;
}

std::wstring Wide(const std::string& text) {
    const int size = static_cast<int>(text.size());
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

// The text in the code page; a letter the page lacks becomes the page's stand-in, a question mark.
std::string InCodePage(const std::wstring& wide, UINT page) {
    const int size = static_cast<int>(wide.size());
    std::string text(static_cast<std::size_t>(WideCharToMultiByte(page, 0, wide.data(), size,
                                                                  nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(page, 0, wide.data(), size, text.data(), static_cast<int>(text.size()),
                        nullptr, nullptr);
    return text;
}

void WriteAll(HANDLE to, std::string bytes) {
    DWORD written = 0;
    while (!bytes.empty() &&
           WriteFile(to, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0) {
        bytes.erase(0, written);
    }
}

// Writes the text where this program's stream goes. A console shows it through its wide-character
// call, every letter whatever the console's code page. A file or a pipe takes it in the console's
// code page, as the console's own commands write, so that typed back in that console (type, more,
// findstr) it reads as printed; with no console, in UTF-8, as the game itself writes.
void Write(HANDLE to, const std::wstring& text) {
    DWORD mode = 0;
    if (GetConsoleMode(to, &mode) != 0) {
        DWORD written = 0;
        WriteConsoleW(to, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const UINT page = GetConsoleOutputCP();
    WriteAll(to, InCodePage(text, page != 0 ? page : CP_UTF8));
}

// How much of the bytes ends with a whole UTF-8 character: a letter split between two reads waits
// for the rest of its bytes.
std::size_t WholeCharacters(const std::string& bytes) {
    for (std::size_t back = 1; back <= 4 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0U) != 0x80U) {
            const std::size_t length = byte >= 0xF0U   ? 4
                                       : byte >= 0xE0U ? 3
                                       : byte >= 0xC0U ? 2
                                                       : 1;
            return length > back ? bytes.size() - back : bytes.size();
        }
    }
    return bytes.size();
}

// Passes what the game prints into the pipe on, as it comes, until the game lets the pipe go.
void PassOn(HANDLE from, HANDLE to) {
    std::string pending;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(from, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0) {
        pending.append(buffer, got);
        const std::size_t whole = WholeCharacters(pending);
        Write(to, Wide(pending.substr(0, whole)));
        pending.erase(0, whole);
    }
    Write(to, Wide(pending));
    CloseHandle(from);
}

// Ctrl+C and Ctrl+Break in the console are the game's to ignore, as it does started from Explorer:
// its windows ask before they close, and the prompt waits for them.
BOOL WINAPI IgnoreConsoleKeys(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

// A pipe whose writing end the game inherits.
void MakePipe(HANDLE& reading, HANDLE& writing) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    CreatePipe(&reading, &writing, &inherited, 0);
    SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0);
}

// Why the game could not start, in the system's own words.
void TellWhyNotStarted(const std::wstring& game) {
    wchar_t* reason = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&reason), 0, nullptr);
    Write(GetStdHandle(STD_ERROR_HANDLE),
          game + L": " + (reason != nullptr ? reason : L"") + L"\n");
    LocalFree(reason);
}

} // namespace

int main() {
    SetConsoleCtrlHandler(IgnoreConsoleKeys, TRUE);
    HANDLE output = nullptr;
    HANDLE outputEnd = nullptr;
    HANDLE errors = nullptr;
    HANDLE errorsEnd = nullptr;
    MakePipe(output, outputEnd);
    MakePipe(errors, errorsEnd);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = outputEnd;
    startup.hStdError = errorsEnd;
    const std::wstring game = GamePath();
    std::wstring command = L"\"" + game + L"\"" + Arguments();
    PROCESS_INFORMATION started{};
    const bool runs = CreateProcessW(game.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                     nullptr, nullptr, &startup, &started) != 0;
    if (!runs) {
        TellWhyNotStarted(game);
    }
    // The game holds the pipes' writing ends alone: they close when it ends.
    CloseHandle(outputEnd);
    CloseHandle(errorsEnd);
    std::thread passingErrors(PassOn, errors, GetStdHandle(STD_ERROR_HANDLE));
    PassOn(output, GetStdHandle(STD_OUTPUT_HANDLE));
    passingErrors.join();
    if (!runs) {
        return 1;
    }
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(started.hProcess, &code);
    ExitProcess(code);
}
