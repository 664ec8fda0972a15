#include "db/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

namespace {

// The kernel gives up on link chains after 40 steps; so do we.
constexpr int kMaxLinkDepth = 40;

std::string folder_of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool write_all(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

mode_t new_file_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string resolve_link_target(const std::string& path)
{
    std::string p = path;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        char buf[PATH_MAX];
        const ssize_t n = readlink(p.c_str(), buf, sizeof buf - 1);
        if (n <= 0)
            return p;
        const std::string target(buf, static_cast<size_t>(n));
        p = target[0] == '/' ? target : folder_of(p) + "/" + target;
    }
    return p;
}

bool save_file_safely(const std::string& path, const std::string& bytes)
{
    if (path.empty())
        return false;
    const std::string target = resolve_link_target(path);
    const size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // Hidden and named after the file, so a left-over after a crash is easy to tell.
    std::string temp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + "." + name +
                       ".XXXXXX";
    struct stat old;
    const bool replacing = stat(target.c_str(), &old) == 0;
    // A folder or a device by that name is not ours to replace.
    if (replacing && !S_ISREG(old.st_mode))
        return false;
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, replacing ? (old.st_mode & 07777) : new_file_mode()) == 0;
    // Root saving someone else's file keeps its owner; anyone else may only replace their own files'
    // contents as their own, as every editor does.
    if (ok && replacing && geteuid() == 0 && (old.st_uid != 0 || old.st_gid != getegid()))
        ok = fchown(fd, old.st_uid, old.st_gid) == 0;
    ok = ok && write_all(fd, bytes);
    // The bytes must be on disk before the name points at them, or a crash could leave an empty file.
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    // Makes the rename itself durable; a folder that cannot be synced is no reason to report failure.
    const int dir = open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}
