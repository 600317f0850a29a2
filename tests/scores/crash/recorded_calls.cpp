// The C library's file calls, defined in the test program itself so that every call of the score
// library and of the standard library's file functions lands here first: each is counted, may be
// made to fail, is passed on to the C library, and what it changed on the disk is recorded. The
// recording is of the real calls the real code makes, whatever its structure.

#include "tests/scores/crash/recorded_calls.h"

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace velmor::crashtest {

namespace {

// State shared by every call defined here, by the test's own looks at the disk and by the start
// and stop functions. Nothing guards it against threads: depth is a plain counter, so calls made
// on two threads at once would take each other for nested ones.
struct Recorder {
    bool on = false;
    int depth = 0; // calls under way: the C library's calls inside one are its own
    // Counted from 0 in the order of recording.calls. The default -1 matches no call, since it is
    // compared with the length of that list.
    int failingCall = -1;
    Fault fault = Fault::None;
    // Starts at 2^48 so that numbers given out here stay apart from the file system's own lower
    // ones. StartRecording does not set it back, so numbers go on rising from one recording to the
    // next.
    Inode nextInode = Inode{1} << 48U;
    // Keyed by the real inode number, which a file system may give again once a file is removed.
    // If number 77 is created, removed and created again, the second file replaces the entry with
    // a fresh number, and the replay does not mix the bytes of the two.
    std::map<ino_t, Inode> created; // the recording's number of each file it saw created
    Recording recording;
    // Empty refuses nothing. It stays set across recordings until RefuseNewFilesIn changes it.
    std::string refusing; // a folder that refuses new files to the program
};

// Built on first use and not as a global, because a file call made while other globals are being
// set up can land here before this file's own globals would exist.
Recorder& TheRecorder() {
    static Recorder recorder;
    return recorder;
}

// Finds the definition of name that comes after the test program's own in the loader's search
// order. Calling the plain name instead would come straight back to the function defined below and
// recurse without end.
template <typename Function> Function Next(const char* name) {
    return std::bit_cast<Function>(dlsym(RTLD_NEXT, name));
}

// For a rename or a hard link, path is the old name and other the new one; for a symbolic link,
// path is the link and other the text it points to.
Step NameStep(Change change, std::string path, std::string other = {}) {
    Step step;
    step.change = change;
    step.path = std::move(path);
    step.other = std::move(other);
    return step;
}

// A truncation carries the new size in offset: cutting a file to 20 bytes gives offset 20 and no
// bytes, and the default 0 stands for a file emptied.
Step FileStep(Change change, std::string path, Inode inode, std::uint64_t offset = 0,
              std::string bytes = {}) {
    Step step = NameStep(change, std::move(path));
    step.inode = inode;
    step.offset = offset;
    step.bytes = std::move(bytes);
    return step;
}

// One call as the program makes it: counted and recorded only when the program made it, not
// the C library inside another call nor the test itself.
class Call {
public:
    // m_watched is settled before depth goes up, so the outermost call sees depth 0 and is
    // watched, while a call that the C library makes inside it sees 1 and is not. Depth rises for
    // unwatched calls too, because the destructor lowers it for both.
    explicit Call(const char* name)
        : m_recorder(TheRecorder()), m_watched(m_recorder.on && m_recorder.depth == 0) {
        ++m_recorder.depth;
        if (!m_watched) {
            return;
        }
        Recording& recording = m_recorder.recording;
        // Compared before this call's name is added, so the length of the list is this call's own
        // number: with two names already there, the call is number 2 and fails if failingCall is
        // 2. Unwatched calls have returned by now, so they neither shift the numbers nor take the
        // fault.
        if (static_cast<int>(recording.calls.size()) == m_recorder.failingCall) {
            m_fault = m_recorder.fault;
        }
        recording.calls.emplace_back(name);
    }
    ~Call() { --m_recorder.depth; }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    bool watched() const { return m_watched; }
    // A short write has no error number, so it does not count as failing here; writesHalf reports
    // it, and only WriteSome asks.
    bool fails() const { return ErrorOf(m_fault) != 0; }
    bool writesHalf() const { return m_fault == Fault::ShortWrite; }
    // Gives the result to return for a failed call, with errno set as the C library would leave
    // it. The destructor that runs afterwards only lowers depth, so errno reaches the caller
    // unchanged.
    int fail() const {
        errno = ErrorOf(m_fault);
        return -1;
    }
    // Drops the step of an unwatched call, so callers may record without asking first.
    void record(Step step) const {
        if (m_watched) {
            m_recorder.recording.steps.push_back(std::move(step));
        }
    }
    void record(Change change, std::string path, std::string other = {}) const {
        record(NameStep(change, std::move(path), std::move(other)));
    }

private:
    // Must stay declared before m_watched: members are initialised in this order, and m_watched is
    // worked out from m_recorder.
    Recorder& m_recorder;
    bool m_watched;
    Fault m_fault = Fault::None;
};

// The test's own look at the disk, inside a call or outside one: never counted.
class Aside {
public:
    // With depth raised, calls such as the readlink in FdPath still land in the functions below
    // and are passed on, but find themselves nested and so take no number, no fault and no step.
    Aside() { ++TheRecorder().depth; }
    ~Aside() { --TheRecorder().depth; }
    Aside(const Aside&) = delete;
    Aside& operator=(const Aside&) = delete;
};

// Asks the proc file system which path an open descriptor leads to, with links already resolved.
// readlink adds no closing zero, so the string is cut by the size it returns; a failure gives an
// empty string.
std::string FdPath(int fd) {
    const Aside aside;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t size = readlink(link, target, sizeof target);
    return size > 0 ? std::string(target, static_cast<std::size_t>(size)) : std::string{};
}

// The name at path from folder, with the folder's path resolved: the form the replay keys names
// by. The last part is not followed, as the calls that change names do not follow it.
std::string NameAt(int folder, const char* path) {
    const Aside aside;
    std::string full = path;
    if (full.empty() || full.front() != '/') {
        char here[PATH_MAX];
        // A relative path starts at the working folder for AT_FDCWD, or else at the folder the
        // descriptor holds open, as the system itself would take it.
        const std::string base = folder == AT_FDCWD
                                     ? std::string(getcwd(here, sizeof here) ? here : "")
                                     : FdPath(folder);
        full = base + "/" + full;
    }
    // Without this, "/a/b/" would be split into the parent "/a/b" and an empty last part. A lone
    // "/" is kept.
    while (full.size() > 1 && full.back() == '/') {
        full.pop_back();
    }
    // A slash is always found, since full either began with one or was given one above. At
    // position 0 the parent would come out empty, hence the explicit "/".
    const std::size_t slash = full.rfind('/');
    const std::string parent = slash == 0 ? "/" : full.substr(0, slash);
    char resolved[PATH_MAX];
    // Fails, for one, when the parent folder does not exist. The unresolved path is then good
    // enough, because a name change that fails in turn is not recorded.
    if (realpath(parent.c_str(), resolved) == nullptr) {
        return full;
    }
    std::string name = resolved;
    // The root already ends in a slash; adding another would give "//name", a different key for
    // the same file.
    if (name != "/") {
        name += '/';
    }
    return name + full.substr(slash + 1);
}

// A symbolic link to a folder is not a folder here, since renaming or removing it touches only the
// link. A path that is missing also gives false, which leaves the real call to report the error.
bool IsFolder(int folder, const char* path) {
    struct stat held {};
    return fstatat(folder, path, &held, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(held.st_mode);
}

// Whether a new file at path falls in the folder that refuses new files, as a folder of another
// owner without write permission refuses them to a player (the test runs as any account).
bool IsRefused(int folder, const char* path) {
    // The parent is compared in its resolved form, so refusing has to be an absolute path without
    // links or a closing slash to match anything.
    const std::string& refusing = TheRecorder().refusing;
    return !refusing.empty() &&
           std::filesystem::path(NameAt(folder, path)).parent_path() == refusing;
}

// Files the recording saw created go by the number given to them then; files that were there
// before keep their real inode number. Steps for one file thus agree on its number through
// renames.
Inode InodeOf(const struct stat& held) {
    const Recorder& recorder = TheRecorder();
    const auto made = recorder.created.find(held.st_ino);
    return made != recorder.created.end() ? made->second : static_cast<Inode>(held.st_ino);
}

// The shared path of every form of open: count the call, apply the fault, look whether the file is
// there, make the real call through open, then work out from before and after what changed on the
// disk.
template <typename Open>
int OpenAt(const char* name, int folder, const char* path, int flags, Open open) {
    const Call call(name);
    if (call.fails()) {
        return call.fail();
    }
    // Has to come before the real open, after which a created file could not be told from an old
    // one. Links are followed, so a link whose target is missing counts as not existing, just as
    // O_CREAT would then create the target.
    struct stat before {};
    const bool existed = fstatat(folder, path, &before, 0) == 0;
    // Applies to unwatched calls as well, so while a folder is refusing, the test cannot create
    // files there through these calls either. Opening a file that already exists is still let
    // through.
    if (!existed && (flags & O_CREAT) != 0 && IsRefused(folder, path)) {
        errno = EACCES;
        return -1;
    }
    const int fd = open();
    struct stat held {};
    // A failed open leaves at the first condition, before fstat could overwrite the errno its
    // caller will read.
    if (fd < 0 || !call.watched() || fstat(fd, &held) != 0) {
        return fd;
    }
    // O_TMPFILE shares a bit with O_DIRECTORY, so the whole mask is compared; testing for any bit
    // would also catch a plain open of a folder. Such a file has no name, which the replay cannot
    // express.
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        call.record(Change::Unmodeled, std::string(name) + " with O_TMPFILE");
    } else if (!existed && (flags & O_CREAT) != 0) {
        // The map and the step must get the same number: the entry is stored first, and the
        // increment in the next line returns the old value. Later writes then find that number
        // through InodeOf.
        Recorder& recorder = TheRecorder();
        recorder.created[held.st_ino] = recorder.nextInode;
        call.record(FileStep(Change::Create, FdPath(fd), recorder.nextInode++));
    } else if ((flags & O_TRUNC) != 0 && S_ISREG(held.st_mode) && (flags & O_ACCMODE) != O_RDONLY) {
        // A file newly created with O_TRUNC took the branch above, as it is empty anyway. Here old
        // contents go, and the offset left at 0 is the new size.
        call.record(FileStep(Change::Truncate, FdPath(fd), InodeOf(held)));
    }
    return fd;
}

// The mode argument is only passed along with these flags, and reading one that was not passed is
// undefined. Otherwise 0 stands in, which the real open ignores.
mode_t ModeOf(int flags, va_list& rest) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(rest, mode_t) : 0;
}

// Records bytes written to a file at offset (-1: at the file's position).
void RecordWrite(const Call& call, int fd, const void* bytes, ssize_t written, off_t offset) {
    struct stat held {};
    // Failed and empty writes leave before fstat, keeping errno as the write set it. Pipes and
    // terminals are left out because they hold nothing a power cut could leave behind.
    if (!call.watched() || written <= 0 || fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
        return;
    }
    // The position has already moved past the bytes, so it is stepped back: at 30 after writing 12
    // bytes, the write began at 18. This also holds for a file opened to append, where the system
    // moves to the end first.
    if (offset < 0) {
        offset = lseek(fd, 0, SEEK_CUR) - written;
    }
    // Takes the count really written, not the count asked for, so a short write is replayed with
    // just the bytes that reached the file.
    call.record(FileStep(Change::Write, FdPath(fd), InodeOf(held),
                         static_cast<std::uint64_t>(offset),
                         {static_cast<const char*>(bytes), static_cast<std::size_t>(written)}));
}

// The write passed in takes its size as an argument instead of capturing it, so that a shortened
// size reaches the real call.
template <typename Write>
ssize_t WriteSome(const char* name, int fd, const void* bytes, std::size_t size, off_t offset,
                  Write write) {
    const Call call(name);
    if (call.fails()) {
        return call.fail();
    }
    // Of 9 bytes 4 are written, and the caller sees a true short count it must carry on from. A
    // single byte is written whole, since half of it would be a write of nothing.
    if (call.writesHalf() && size > 1) {
        size /= 2;
    }
    const ssize_t written = write(size);
    RecordWrite(call, fd, bytes, written, offset);
    return written;
}

// Both flushes come through here. The step is recorded only after the real flush succeeds, because
// the replay treats it as the point from which earlier changes are durable.
template <typename Flush> int FlushAt(const char* name, int fd, Flush flush) {
    const Call call(name);
    if (call.fails()) {
        return call.fail();
    }
    // Reports success without a step, so the replay sees no change become durable. Counting and
    // faults come first and work as in a normal build.
    if (FlushesDoNothing()) {
        return 0;
    }
    const int result = flush();
    struct stat held {};
    if (result == 0 && call.watched() && fstat(fd, &held) == 0) {
        // Flushing a folder makes its names durable, flushing a file its bytes; the replay keeps
        // the two apart, so the kind of the descriptor decides the step.
        call.record(S_ISDIR(held.st_mode) ? NameStep(Change::FlushFolder, FdPath(fd))
                                          : FileStep(Change::FlushFile, FdPath(fd), InodeOf(held)));
    }
    return result;
}

// A call that changes the names in a folder.
template <typename Change_> int ChangeNames(const char* name, Change_ change, Step step) {
    // The step arrives ready made: callers resolve its names before the real call runs, while they
    // are still there to look at. It is recorded only on success, so a refused rename leaves no
    // trace in the replay.
    const Call call(name);
    if (call.fails()) {
        return call.fail();
    }
    const int result = change();
    if (result == 0) {
        call.record(std::move(step));
    }
    return result;
}

// A call that changes nothing the replay keeps, or only reads: counted, and made to fail.
template <typename Pass> auto Counted(const char* name, Pass pass) -> decltype(pass()) {
    const Call call(name);
    if (call.fails()) {
        // fail gives an int, while the wrapped call may return the wider ssize_t; the cast keeps
        // one return type and the value -1.
        return static_cast<decltype(pass())>(call.fail());
    }
    return pass();
}

// A call that changes the disk in a way the replay does not model: recorded so the replay fails.
template <typename Pass> auto Unmodeled(const char* name, Pass pass) -> decltype(pass()) {
    const Call call(name);
    // Recorded before the call is made and whatever its result, so even an attempt shows up in the
    // replay.
    call.record(Change::Unmodeled, name);
    return pass();
}

} // namespace

// Fault::None and Fault::ShortWrite fall to 0, which Call::fails reads as no error. Fault::Grown
// gives ERANGE because that is how the attribute calls say that a buffer sized by an earlier query
// has become too small.
int ErrorOf(Fault fault) {
    switch (fault) {
    case Fault::NoSpace:
        return ENOSPC;
    case Fault::InputOutput:
        return EIO;
    case Fault::Interrupted:
        return EINTR;
    case Fault::OverQuota:
        return EDQUOT;
    case Fault::Unsupported:
        return ENOTSUP;
    case Fault::Grown:
        return ERANGE;
    case Fault::Exists:
        return EEXIST;
    case Fault::NotPermitted:
        return EPERM;
    case Fault::Denied:
        return EACCES;
    case Fault::Invalid:
        return EINVAL;
    default:
        return 0;
    }
}

// Begins a fresh recording and arms at most one fault. From here until StopRecording the test's
// own file calls would be counted as the save's, so setting up belongs before it and checking
// after the stop.
void StartRecording(int failingCall, Fault fault) {
    Recorder& recorder = TheRecorder();
    recorder.recording = {};
    recorder.created.clear();
    recorder.failingCall = failingCall;
    recorder.fault = fault;
    recorder.on = true;
}

// Adds a step without going through Call, since it is no system call and must not shift the call
// numbers. It has to come after the save and before StopRecording: the tests read the save's
// outcome from the last step.
void MarkSaveEnded(bool saved) {
    Step step = NameStep(Change::SaveEnded, {});
    step.saved = saved;
    TheRecorder().recording.steps.push_back(step);
}

// Hands the recording over and leaves the recorder without it. The armed fault may stay set, as
// unwatched calls never look at it.
Recording StopRecording() {
    Recorder& recorder = TheRecorder();
    recorder.on = false;
    return std::move(recorder.recording);
}

void RefuseNewFilesIn(const std::string& folder) {
    TheRecorder().refusing = folder;
}

// Fixed when the program is built. FlushAt uses it to skip flushes, and the crash test to turn its
// expectation round: some promise must then break.
bool FlushesDoNothing() {
#ifdef VELMOR_FLUSHES_DO_NOTHING
    return true;
#else
    return false;
#endif
}

} // namespace velmor::crashtest

using namespace velmor::crashtest;

extern "C" {

// Each is the C library call named in its label, defined here so that calls of that name land
// here first.
int RecordedOpen(const char* path, int flags, ...) __asm__("open");
// Code may reach the same system call under several symbols, depending on how it was built, and
// each needs its own definition: a call through one left out would go by uncounted and unrecorded.
// The C++ names differ from the C ones so that these declarations do not clash with those of the
// system headers.
int RecordedOpen64(const char* path, int flags, ...) __asm__("open64");
int RecordedOpenat(int folder, const char* path, int flags, ...) __asm__("openat");
int RecordedOpenat64(int folder, const char* path, int flags, ...) __asm__("openat64");
int RecordedCheckedOpen(const char* path, int flags) __asm__("__open_2");
int RecordedCheckedOpen64(const char* path, int flags) __asm__("__open64_2");
int RecordedCheckedOpenat(int folder, const char* path, int flags) __asm__("__openat_2");
int RecordedCreat(const char* path, mode_t mode) __asm__("creat");
ssize_t RecordedRead(int fd, void* into, std::size_t size) __asm__("read");
ssize_t RecordedCheckedRead(int fd, void* into, std::size_t size,
                            std::size_t) __asm__("__read_chk");
ssize_t RecordedWrite(int fd, const void* bytes, std::size_t size) __asm__("write");
ssize_t RecordedPwrite(int fd, const void* bytes, std::size_t size, off_t offset) __asm__("pwrite");
ssize_t RecordedPwrite64(int fd, const void* bytes, std::size_t size,
                         off64_t offset) __asm__("pwrite64");
ssize_t RecordedWritev(int fd, const struct iovec* parts, int count) __asm__("writev");
int RecordedFsync(int fd) __asm__("fsync");
int RecordedFdatasync(int fd) __asm__("fdatasync");
int RecordedClose(int fd) __asm__("close");
int RecordedFtruncate(int fd, off_t size) __asm__("ftruncate");
int RecordedFtruncate64(int fd, off64_t size) __asm__("ftruncate64");
int RecordedTruncate(const char* path, off_t size) __asm__("truncate");
int RecordedRenameat2(int fromFolder, const char* from, int toFolder, const char* to,
                      unsigned flags) __asm__("renameat2");
int RecordedRenameat(int fromFolder, const char* from, int toFolder,
                     const char* to) __asm__("renameat");
int RecordedRename(const char* from, const char* to) __asm__("rename");
int RecordedUnlinkat(int folder, const char* path, int flags) __asm__("unlinkat");
int RecordedUnlink(const char* path) __asm__("unlink");
int RecordedRmdir(const char* path) __asm__("rmdir");
int RecordedRemove(const char* path) __asm__("remove");
int RecordedLinkat(int fromFolder, const char* from, int toFolder, const char* to,
                   int flags) __asm__("linkat");
int RecordedLink(const char* from, const char* to) __asm__("link");
int RecordedSymlinkat(const char* target, int folder, const char* path) __asm__("symlinkat");
int RecordedSymlink(const char* target, const char* path) __asm__("symlink");
int RecordedMkdirat(int folder, const char* path, mode_t mode) __asm__("mkdirat");
int RecordedMkdir(const char* path, mode_t mode) __asm__("mkdir");
ssize_t RecordedSendfile(int to, int from, off_t* offset, std::size_t size) __asm__("sendfile");
ssize_t RecordedCopy_file_range(int from, off64_t* fromOffset, int to, off64_t* toOffset,
                                std::size_t size, unsigned flags) __asm__("copy_file_range");
int RecordedFchmod(int fd, mode_t mode) __asm__("fchmod");
int RecordedFchown(int fd, uid_t owner, gid_t group) __asm__("fchown");
int RecordedChmod(const char* path, mode_t mode) __asm__("chmod");
int RecordedFchmodat(int folder, const char* path, mode_t mode, int flags) __asm__("fchmodat");
int RecordedFsetxattr(int fd, const char* name, const void* value, std::size_t size,
                      int flags) __asm__("fsetxattr");
ssize_t RecordedFgetxattr(int fd, const char* name, void* value,
                          std::size_t size) __asm__("fgetxattr");
ssize_t RecordedFlistxattr(int fd, char* names, std::size_t size) __asm__("flistxattr");
int RecordedStat(const char* path, struct stat* held) __asm__("stat");
int RecordedLstat(const char* path, struct stat* held) __asm__("lstat");
ssize_t RecordedReadlink(const char* path, char* into, std::size_t size) __asm__("readlink");
struct dirent* RecordedReaddir(DIR* folder) __asm__("readdir");
int RecordedFlock(int fd, int operation) __asm__("flock");
pid_t RecordedGetpid() __asm__("getpid");
int RecordedFaccessat(int folder, const char* path, int mode, int flags) __asm__("faccessat");
ssize_t RecordedListxattr(const char* path, char* names, std::size_t size) __asm__("listxattr");
ssize_t RecordedGetxattr(const char* path, const char* name, void* value,
                         std::size_t size) __asm__("getxattr");

int RecordedOpen(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    // Looked up once, at the first call, and kept.
    static const auto next_open = Next<decltype(&::open)>("open");
    return OpenAt("open", AT_FDCWD, path, flags, [&] { return next_open(path, flags, mode); });
}

// Counted under its own name, so a test that searches the recorded calls for "open" does not find
// this form.
int RecordedOpen64(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    static const auto next_open64 = Next<decltype(&::open64)>("open64");
    return OpenAt("open64", AT_FDCWD, path, flags, [&] { return next_open64(path, flags, mode); });
}

int RecordedOpenat(int folder, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    static const auto next_openat = Next<decltype(&::openat)>("openat");
    return OpenAt("openat", folder, path, flags,
                  [&] { return next_openat(folder, path, flags, mode); });
}

int RecordedOpenat64(int folder, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = ModeOf(flags, rest);
    va_end(rest);
    static const auto next_openat64 = Next<decltype(&::openat64)>("openat64");
    return OpenAt("openat64", folder, path, flags,
                  [&] { return next_openat64(folder, path, flags, mode); });
}

// The checked forms a build with _FORTIFY_SOURCE calls, for opens without a mode.
int RecordedCheckedOpen(const char* path, int flags) {
    // Passes on to the plain open. No mode is given, as the flags that need one do not come
    // through this form.
    static const auto next_open = Next<decltype(&::open)>("open");
    return OpenAt("__open_2", AT_FDCWD, path, flags, [&] { return next_open(path, flags); });
}

int RecordedCheckedOpen64(const char* path, int flags) {
    static const auto next_open64 = Next<decltype(&::open64)>("open64");
    return OpenAt("__open64_2", AT_FDCWD, path, flags, [&] { return next_open64(path, flags); });
}

int RecordedCheckedOpenat(int folder, const char* path, int flags) {
    static const auto next_openat = Next<decltype(&::openat)>("openat");
    return OpenAt("__openat_2", folder, path, flags,
                  [&] { return next_openat(folder, path, flags); });
}

// creat is defined as open with these three flags. Going through RecordedOpen counts it once, as
// "open", and records it as a creation or a truncation as the case may be.
int RecordedCreat(const char* path, mode_t mode) {
    return RecordedOpen(path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

ssize_t RecordedRead(int fd, void* into, std::size_t size) {
    static const auto next_read = Next<decltype(&::read)>("read");
    return Counted("read", [&] { return next_read(fd, into, size); });
}

ssize_t RecordedCheckedRead(int fd, void* into, std::size_t size, std::size_t) {
    static const auto next_read = Next<decltype(&::read)>("read");
    return Counted("__read_chk", [&] { return next_read(fd, into, size); });
}

ssize_t RecordedWrite(int fd, const void* bytes, std::size_t size) {
    static const auto next_write = Next<decltype(&::write)>("write");
    // The offset -1 makes RecordWrite work out the place from the file's position, which this call
    // moves.
    return WriteSome("write", fd, bytes, size, -1,
                     [&](std::size_t part) { return next_write(fd, bytes, part); });
}

// Writes at a given offset and leaves the file's position alone, so the offset is handed to
// RecordWrite as it is; the position would give the wrong place.
ssize_t RecordedPwrite(int fd, const void* bytes, std::size_t size, off_t offset) {
    static const auto next_pwrite = Next<decltype(&::pwrite)>("pwrite");
    return WriteSome("pwrite", fd, bytes, size, offset,
                     [&](std::size_t part) { return next_pwrite(fd, bytes, part, offset); });
}

ssize_t RecordedPwrite64(int fd, const void* bytes, std::size_t size, off64_t offset) {
    static const auto next_pwrite64 = Next<decltype(&::pwrite64)>("pwrite64");
    return WriteSome("pwrite64", fd, bytes, size, offset,
                     [&](std::size_t part) { return next_pwrite64(fd, bytes, part, offset); });
}

// The standard library's file streams may write through this. Marking it keeps such bytes from
// going missing unnoticed in the replay.
ssize_t RecordedWritev(int fd, const struct iovec* parts, int count) {
    static const auto next_writev = Next<decltype(&::writev)>("writev");
    return Unmodeled("writev", [&] { return next_writev(fd, parts, count); });
}

int RecordedFsync(int fd) {
    static const auto next_fsync = Next<decltype(&::fsync)>("fsync");
    return FlushAt("fsync", fd, [&] { return next_fsync(fd); });
}

// Recorded as the same step as fsync: the bytes and the size needed to read them back are durable
// after either.
int RecordedFdatasync(int fd) {
    static const auto next_fdatasync = Next<decltype(&::fdatasync)>("fdatasync");
    return FlushAt("fdatasync", fd, [&] { return next_fdatasync(fd); });
}

// The system lets go of the file even when closing reports an error.
int RecordedClose(int fd) {
    static const auto next_close = Next<decltype(&::close)>("close");
    const Call call("close");
    // The real close runs even when the call is to fail, and only then is the error reported.
    // Otherwise each run with a failing close would leak a descriptor and keep any lock held
    // through it.
    const int result = next_close(fd);
    return call.fails() ? call.fail() : result;
}

// Does not use Counted, because a change of size is something the replay keeps. Both shrinking and
// growing are recorded, with the new size in the step's offset.
int RecordedFtruncate(int fd, off_t size) {
    static const auto next_ftruncate = Next<decltype(&::ftruncate)>("ftruncate");
    const Call call("ftruncate");
    if (call.fails()) {
        return call.fail();
    }
    const int result = next_ftruncate(fd, size);
    struct stat held {};
    if (result == 0 && fstat(fd, &held) == 0) {
        call.record(FileStep(Change::Truncate, FdPath(fd), InodeOf(held),
                             static_cast<std::uint64_t>(size)));
    }
    return result;
}

// Counted as "ftruncate". The size passes unchanged where off_t has 64 bits.
int RecordedFtruncate64(int fd, off64_t size) {
    return RecordedFtruncate(fd, size);
}

int RecordedTruncate(const char* path, off_t size) {
    static const auto next_truncate = Next<decltype(&::truncate)>("truncate");
    return Unmodeled("truncate", [&] { return next_truncate(path, size); });
}

int RecordedRenameat2(int fromFolder, const char* from, int toFolder, const char* to,
                      unsigned flags) {
    static const auto next_renameat2 = Next<decltype(&::renameat2)>("renameat2");
    // Looked up before the rename, after which the old name is gone.
    const bool folder = IsFolder(fromFolder, from);
    // Moving a folder moves every name below it, and flags may swap two names or forbid replacing;
    // a plain Rename step describes neither.
    const Change change = folder || flags != 0 ? Change::Unmodeled : Change::Rename;
    return ChangeNames(
        "rename", [&] { return next_renameat2(fromFolder, from, toFolder, to, flags); },
        NameStep(change, NameAt(fromFolder, from), NameAt(toFolder, to)));
}

// All forms of rename meet in RecordedRenameat2 and are counted once, as "rename", so a test can
// pick that call whichever form the save uses.
int RecordedRenameat(int fromFolder, const char* from, int toFolder, const char* to) {
    return RecordedRenameat2(fromFolder, from, toFolder, to, 0);
}

int RecordedRename(const char* from, const char* to) {
    return RecordedRenameat2(AT_FDCWD, from, AT_FDCWD, to, 0);
}

int RecordedUnlinkat(int folder, const char* path, int flags) {
    static const auto next_unlinkat = Next<decltype(&::unlinkat)>("unlinkat");
    // The flag alone tells removing a folder from removing a file, and the two are different steps
    // in the replay.
    const Change change = (flags & AT_REMOVEDIR) != 0 ? Change::RemoveFolder : Change::Remove;
    return ChangeNames(
        "unlink", [&] { return next_unlinkat(folder, path, flags); },
        NameStep(change, NameAt(folder, path)));
}

int RecordedUnlink(const char* path) {
    return RecordedUnlinkat(AT_FDCWD, path, 0);
}

int RecordedRmdir(const char* path) {
    return RecordedUnlinkat(AT_FDCWD, path, AT_REMOVEDIR);
}

// Chooses between the two as the C library's remove does. A link to a folder is not a folder to
// IsFolder, so the link itself is removed.
int RecordedRemove(const char* path) {
    return RecordedUnlinkat(AT_FDCWD, path, IsFolder(AT_FDCWD, path) ? AT_REMOVEDIR : 0);
}

int RecordedLinkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    static const auto next_linkat = Next<decltype(&::linkat)>("linkat");
    // With this flag the new name goes to what a symbolic link points at, while the step would
    // hold the link's own name; so that form is marked as not modelled.
    const Change change = (flags & AT_SYMLINK_FOLLOW) != 0 ? Change::Unmodeled : Change::Link;
    return ChangeNames(
        "link", [&] { return next_linkat(fromFolder, from, toFolder, to, flags); },
        NameStep(change, NameAt(fromFolder, from), NameAt(toFolder, to)));
}

int RecordedLink(const char* from, const char* to) {
    return RecordedLinkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

int RecordedSymlinkat(const char* target, int folder, const char* path) {
    static const auto next_symlinkat = Next<decltype(&::symlinkat)>("symlinkat");
    return ChangeNames(
        "symlink", [&] { return next_symlinkat(target, folder, path); },
        NameStep(Change::MakeLink, NameAt(folder, path), target));
}

int RecordedSymlink(const char* target, const char* path) {
    return RecordedSymlinkat(target, AT_FDCWD, path);
}

// A folder that already exists makes the real call fail, so no step is recorded and the replay
// does not take it for one made during the recording.
int RecordedMkdirat(int folder, const char* path, mode_t mode) {
    static const auto next_mkdirat = Next<decltype(&::mkdirat)>("mkdirat");
    return ChangeNames(
        "mkdir", [&] { return next_mkdirat(folder, path, mode); },
        NameStep(Change::MakeFolder, NameAt(folder, path)));
}

int RecordedMkdir(const char* path, mode_t mode) {
    return RecordedMkdirat(AT_FDCWD, path, mode);
}

// The system copies the bytes itself without their passing through here, so there is nothing to
// record for a replay; the same holds for copy_file_range below.
ssize_t RecordedSendfile(int to, int from, off_t* offset, std::size_t size) {
    static const auto next_sendfile = Next<decltype(&::sendfile)>("sendfile");
    return Unmodeled("sendfile", [&] { return next_sendfile(to, from, offset, size); });
}

ssize_t RecordedCopy_file_range(int from, off64_t* fromOffset, int to, off64_t* toOffset,
                                std::size_t size, unsigned flags) {
    static const auto next_copy_file_range = Next<decltype(&::copy_file_range)>("copy_file_range");
    return Unmodeled("copy_file_range", [&] {
        return next_copy_file_range(from, fromOffset, to, toOffset, size, flags);
    });
}

// Access and attributes change nothing a reader of the tables sees: counted, and made to fail.
int RecordedFchmod(int fd, mode_t mode) {
    static const auto next_fchmod = Next<decltype(&::fchmod)>("fchmod");
    return Counted("fchmod", [&] { return next_fchmod(fd, mode); });
}

int RecordedFchown(int fd, uid_t owner, gid_t group) {
    static const auto next_fchown = Next<decltype(&::fchown)>("fchown");
    return Counted("fchown", [&] { return next_fchown(fd, owner, group); });
}

int RecordedChmod(const char* path, mode_t mode) {
    static const auto next_chmod = Next<decltype(&::chmod)>("chmod");
    return Counted("chmod", [&] { return next_chmod(path, mode); });
}

int RecordedFchmodat(int folder, const char* path, mode_t mode, int flags) {
    static const auto next_fchmodat = Next<decltype(&::fchmodat)>("fchmodat");
    return Counted("fchmodat", [&] { return next_fchmodat(folder, path, mode, flags); });
}

// Gives the save the errors a disk or account may answer with when an attribute is copied to the
// new file; the chosen-faults test goes through them.
int RecordedFsetxattr(int fd, const char* name, const void* value, std::size_t size, int flags) {
    static const auto next_fsetxattr = Next<decltype(&::fsetxattr)>("fsetxattr");
    return Counted("fsetxattr", [&] { return next_fsetxattr(fd, name, value, size, flags); });
}

ssize_t RecordedFgetxattr(int fd, const char* name, void* value, std::size_t size) {
    static const auto next_fgetxattr = Next<decltype(&::fgetxattr)>("fgetxattr");
    return Counted("fgetxattr", [&] { return next_fgetxattr(fd, name, value, size); });
}

ssize_t RecordedFlistxattr(int fd, char* names, std::size_t size) {
    static const auto next_flistxattr = Next<decltype(&::flistxattr)>("flistxattr");
    return Counted("flistxattr", [&] { return next_flistxattr(fd, names, size); });
}

int RecordedStat(const char* path, struct stat* held) {
    static const auto next_stat = Next<decltype(&::stat)>("stat");
    return Counted("stat", [&] { return next_stat(path, held); });
}

int RecordedLstat(const char* path, struct stat* held) {
    static const auto next_lstat = Next<decltype(&::lstat)>("lstat");
    return Counted("lstat", [&] { return next_lstat(path, held); });
}

ssize_t RecordedReadlink(const char* path, char* into, std::size_t size) {
    static const auto next_readlink = Next<decltype(&::readlink)>("readlink");
    return Counted("readlink", [&] { return next_readlink(path, into, size); });
}

// Written out instead of using Counted, as failure here is a null pointer and not -1. The end of
// the folder is null too but leaves errno alone, so errno is what tells a caller the two apart.
struct dirent* RecordedReaddir(DIR* folder) {
    static const auto next_readdir = Next<decltype(&::readdir)>("readdir");
    const Call call("readdir");
    if (call.fails()) {
        call.fail();
        return nullptr;
    }
    return next_readdir(folder);
}

int RecordedFlock(int fd, int operation) {
    static const auto next_flock = Next<decltype(&::flock)>("flock");
    return Counted("flock", [&] { return next_flock(fd, operation); });
}

// A recorded save believes it runs as a process that has ended, so that its temporary files
// are any later save's to remove.
pid_t RecordedGetpid() {
    static const auto next_getpid = Next<decltype(&::getpid)>("getpid");
    return TheRecorder().on ? RecordedProcess : next_getpid();
}

int RecordedFaccessat(int folder, const char* path, int mode, int flags) {
    static const auto next_faccessat = Next<decltype(&::faccessat)>("faccessat");
    return Counted("faccessat", [&] { return next_faccessat(folder, path, mode, flags); });
}

// A caller asks once for the size and again for the bytes, and each is a call with its own number.
// That is how a test can fail the second alone, as if the list had grown in between.
ssize_t RecordedListxattr(const char* path, char* names, std::size_t size) {
    static const auto next_listxattr = Next<decltype(&::listxattr)>("listxattr");
    return Counted("listxattr", [&] { return next_listxattr(path, names, size); });
}

// The test's own NoteOf lands here too, but after the recording has stopped, so it gets the real
// answer and takes no number.
ssize_t RecordedGetxattr(const char* path, const char* name, void* value, std::size_t size) {
    static const auto next_getxattr = Next<decltype(&::getxattr)>("getxattr");
    return Counted("getxattr", [&] { return next_getxattr(path, name, value, size); });
}

} // extern "C"
