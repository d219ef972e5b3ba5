// Preloaded into a program under test (LD_PRELOAD), this writes down, in the
// order they happen, the syncs, renames and links it makes: each line is
// "fsync PATH", "rename FROM TO" or "link FROM TO", appended to the file
// named by VELMORA_SYNC_LOG. Every call then goes on to the system as it
// would have: nothing is faked, only watched.
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// One write per line, to a file opened for appending: lines from several
// threads never mix.
void note(const char* what, const char* first, const char* second)
{
    const char* log = ::getenv("VELMORA_SYNC_LOG");
    if (!log)
        return;
    char line[2 * 4096 + 32];
    const int length = std::snprintf(line, sizeof line, "%s %s%s%s\n", what, first, second ? " " : "", second ? second : "");
    if (length <= 0 || static_cast<size_t>(length) >= sizeof line)
        return;
    const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(fd, line, static_cast<size_t>(length));
    ::close(fd);
}

}  // namespace

extern "C" int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    path[n > 0 ? n : 0] = '\0';
    note("fsync", n > 0 ? path : "?", nullptr);
    return real(fd);
}

extern "C" int rename(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    note("rename", from, to);
    return real(from, to);
}

extern "C" int link(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("link");
    note("link", from, to);
    return real(from, to);
}
