// Loaded with LD_PRELOAD into a starting program, marks the moments of its start-up in the file
// that STARTUP_PHASES_FILE names, one "<phase> <CLOCK_MONOTONIC ns>" line each time one happens
// (the bench reads the first of each): main entered, the language chosen and loaded (the program
// does that before it makes its application object), the application object built, the font
// catalogue read, the first window shown, and on Wayland the first frame committed. The program
// itself is not changed; the marks are taken where it calls into the C library, the toolkit,
// fontconfig and libwayland.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// This library stands in for functions of the C library, the toolkit and libwayland inside a
// program it does not own: it finds the real ones untyped, keeps what they hand over in globals,
// and reads libwayland's argument union as libwayland writes it.
// NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast,cppcoreguidelines-avoid-non-const-global-variables,cppcoreguidelines-pro-type-union-access)

namespace {

void Mark(const char* phase) {
    static const int file = [] {
        const char* path = std::getenv("STARTUP_PHASES_FILE");
        return path != nullptr ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    const int length =
        std::snprintf(line, sizeof line, "%s %lld\n", phase,
                      static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (file >= 0 && length > 0) {
        [[maybe_unused]] const ssize_t written = write(file, line, std::size_t(length));
    }
}

// The next definition of a function that this library stands in for.
template <typename Function> Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using Main = int (*)(int, char**, char**);
Main RealMain = nullptr;

int MarkedMain(int argc, char** argv, char** environment) {
    Mark("main");
    return RealMain(argc, argv, environment);
}

// libwayland's view of a request's arguments; only the first one's object is read.
union WaylandArgument {
    std::int32_t i;
    void* o;
};

} // namespace

extern "C" {

// The C library's own name, which this stands in for.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
int __libc_start_main(Main main, int argc, char** argv, void (*init)(), void (*fini)(),
                      void (*rtldFini)(), void* stackEnd) {
    using Start = int (*)(Main, int, char**, void (*)(), void (*)(), void (*)(), void*);
    RealMain = main;
    return Next<Start>("__libc_start_main")(MarkedMain, argc, argv, init, fini, rtldFini, stackEnd);
}

// QApplication::QApplication(int&, char**, int)
void ApplicationConstructor(void* self, int& argc, char** argv,
                            int flags) __asm__("_ZN12QApplicationC1ERiPPci");
void ApplicationConstructor(void* self, int& argc, char** argv, int flags) {
    using Constructor = void (*)(void*, int&, char**, int);
    static const auto real = Next<Constructor>("_ZN12QApplicationC1ERiPPci");
    Mark("language");
    real(self, argc, argv, flags);
    Mark("toolkit");
}

// QWidget::show()
void WidgetShow(void* self) __asm__("_ZN7QWidget4showEv");
void WidgetShow(void* self) {
    static const auto real = Next<void (*)(void*)>("_ZN7QWidget4showEv");
    Mark("shown");
    real(self);
}

void* FcFontList(void* config, void* pattern, void* objects) {
    static const auto real = Next<void* (*)(void*, void*, void*)>("FcFontList");
    void* fonts = real(config, pattern, objects);
    Mark("fonts");
    return fonts;
}

// Every request a Wayland client sends passes here: the first commit of a surface after a buffer
// was attached to it is the first frame.
void* wl_proxy_marshal_array_flags(void* proxy, std::uint32_t opcode, const void* interface,
                                   std::uint32_t version, std::uint32_t flags,
                                   WaylandArgument* arguments) {
    using Marshal = void* (*)(void*, std::uint32_t, const void*, std::uint32_t, std::uint32_t,
                              WaylandArgument*);
    // The toolkit loads libwayland as its platform plugin's own, out of the global scope.
    static void* const wayland = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    static const auto real =
        reinterpret_cast<Marshal>(dlsym(wayland, "wl_proxy_marshal_array_flags"));
    static const auto className =
        reinterpret_cast<const char* (*)(void*)>(dlsym(wayland, "wl_proxy_get_class"));
    constexpr std::uint32_t Attach = 1;
    constexpr std::uint32_t Commit = 6;
    static bool attached = false;
    static bool framed = false;
    if (std::strcmp(className(proxy), "wl_surface") == 0) {
        if (opcode == Attach && arguments[0].o != nullptr) {
            attached = true;
        } else if (opcode == Commit && attached && !framed) {
            framed = true;
            Mark("frame");
        }
    }
    return real(proxy, opcode, interface, version, flags, arguments);
}
}

// NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast,cppcoreguidelines-avoid-non-const-global-variables,cppcoreguidelines-pro-type-union-access)
