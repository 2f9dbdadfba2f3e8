/*
 * Works out folder paths from environment variables, falling back on the user-dirs file, the
 * password database or the executable's own location. An environment value counts only when it is
 * absolute, so a relative one behaves like an unset one. Paths are computed afresh on each call,
 * except the temporary folder, which is made once and kept in file-level state that an exit
 * handler reads to delete it.
 */
#include "foundation/StandardDirectories.h"

#include "foundation/String.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {

namespace {

// "/data//" becomes "/data", while "/" alone is kept. An unset, empty or relative value yields an
// empty string, which callers take as the cue for their fallback.
std::string AbsoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || value[0] != '/')
        return std::string();
    std::string path(value);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool IsDirectory(const std::string& path)
{
    struct stat status;
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" in user-dirs.dirs; answers the path or
// empty.
std::string DocumentsFromUserDirs(const std::string& home)
{
    std::string config = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
    if (config.empty())
        config = PathByAppendingComponent(home, ".config");
    std::FILE* file = std::fopen(PathByAppendingComponent(config, "user-dirs.dirs").c_str(), "r");
    if (!file)
        return std::string();
    std::string found;
    char line[PATH_MAX + 64];
    const char key[] = "XDG_DOCUMENTS_DIR=\"";
    while (std::fgets(line, sizeof line, file)) {
        // The length leaves out the key's NUL, and the match starts at the first column, so
        // commented or indented lines are passed over.
        if (std::strncmp(line, key, sizeof key - 1) != 0)
            continue;
        const char* value = line + sizeof key - 1;
        const char* end = std::strchr(value, '"');
        if (!end)
            continue;
        std::string text(value, end);
        // With home "/home/u", the value "$HOME/Docs" loses its first 5 characters and becomes
        // "/home/u/Docs". A later matching line replaces an earlier one.
        if (text.compare(0, 5, "$HOME") == 0)
            found = home + text.substr(5);
        else if (!text.empty() && text[0] == '/')
            found = text;
    }
    std::fclose(file);
    while (found.size() > 1 && found.back() == '/')
        found.pop_back();
    return found;
}

std::string temporaryDirectory;
pid_t temporaryOwner = 0;

// Answers 0 even when the removal fails, because a nonzero result would stop nftw's walk.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    ::remove(path);
    return 0;
}

// FTW_DEPTH visits contents before their folder, since remove() fails on a folder that is not
// empty. FTW_PHYS reports symbolic links themselves, so their targets stay untouched.
void RemoveTemporaryDirectory()
{
    // A forked child inherits the handler but not the folder.
    if (!temporaryDirectory.empty() && ::getpid() == temporaryOwner)
        ::nftw(temporaryDirectory.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void MakeTemporaryDirectory()
{
    std::string base = AbsoluteFromEnvironment("TMPDIR");
    if (!IsDirectory(base))
        base = "/tmp";
    std::string pattern = PathByAppendingComponent(base, "penolith-XXXXXX");
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer. On
    // failure temporaryDirectory stays empty, and since call_once counts a normal return as done,
    // later calls do not try again.
    if (!::mkdtemp(pattern.data()))
        return;
    // mkdtemp makes the folder with mode 0700.
    temporaryDirectory = pattern;
    temporaryOwner = ::getpid();
    std::atexit(RemoveTemporaryDirectory);
}

} // namespace

std::string HomeDirectory()
{
    std::string home = AbsoluteFromEnvironment("HOME");
    if (!home.empty())
        return home;
    struct passwd entry;
    struct passwd* result = nullptr;
    char buffer[4096];
    // getpwuid_r can return 0 with a null result when the user has no entry, so both are tested.
    // pw_dir points into the local buffer, and the returned std::string copies it out.
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return "/";
}

std::string DocumentsDirectory()
{
    std::string documents = AbsoluteFromEnvironment("XDG_DOCUMENTS_DIR");
    if (!documents.empty())
        return documents;
    std::string home = HomeDirectory();
    documents = DocumentsFromUserDirs(home);
    if (!documents.empty())
        return documents;
    return PathByAppendingComponent(home, "Documents");
}

std::string CachesDirectory()
{
    std::string caches = AbsoluteFromEnvironment("XDG_CACHE_HOME");
    if (caches.empty())
        caches = PathByAppendingComponent(HomeDirectory(), ".cache");
    return PathByAppendingComponent(caches, "penolith");
}

std::string ConfigDirectory()
{
    std::string config = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
    if (config.empty())
        config = PathByAppendingComponent(HomeDirectory(), ".config");
    return PathByAppendingComponent(config, "penolith");
}

std::string TemporaryDirectory()
{
    static std::once_flag once;
    std::call_once(once, MakeTemporaryDirectory);
    return temporaryDirectory;
}

std::string ResourcesDirectory()
{
    char executable[PATH_MAX];
    // readlink adds no NUL, so the path is built from the returned length.
    ssize_t length = ::readlink("/proc/self/exe", executable, sizeof executable - 1);
    if (length <= 0)
        return std::string();
    std::string folder(executable, static_cast<size_t>(length));
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // "/opt/app/bin/tool" gives the folder "/opt/app/bin" and the parent "/opt/app". When the
    // slash is at index 0, one character is kept so that the result is "/" and not empty.
    folder.resize(slash > 0 ? slash : 1);
    std::string parent = folder;
    slash = parent.rfind('/');
    parent.resize(slash != std::string::npos && slash > 0 ? slash : 1);
    for (const std::string& candidate : {PathByAppendingComponent(parent, "resources"),
                                         PathByAppendingComponent(parent, "share/penolith")}) {
        if (IsDirectory(candidate))
            return candidate;
    }
    return std::string();
}

} // namespace foundation
