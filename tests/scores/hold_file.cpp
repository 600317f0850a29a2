// Another program holding a file for itself alone for a while, as a virus scanner or a backup
// does: hold_file PATH MILLISECONDS opens the file sharing nothing, keeps it open that long and
// ends with 0, or with 1 when it could not open it.
#include <windows.h>

#include <cstdlib>
#include <string>

int main() {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr || count != 3) {
        return 2;
    }
    const HANDLE held = CreateFileW(words[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        return 1;
    }
    Sleep(static_cast<DWORD>(std::wcstoul(words[2], nullptr, 10)));
    CloseHandle(held);
    return 0;
}
