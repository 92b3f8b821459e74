/*
 * Decides whether a script's name may become a picture file and writes it there. Check and Write
 * share Relative, which judges the name as text and yields a path below the folder. Write then
 * walks that path by directory descriptors, looks at what already has the target's name, encodes
 * the image and swaps the finished file in. Each step works relative to the descriptor opened
 * before it, so the order of the steps matters. Every failure fills the error text and returns
 * false.
 */
#include "app/ScreenshotFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Bitmap.h"

namespace pl {

namespace {

// Counted over the whole relative path, folders and slashes included.
constexpr size_t kMaxName = 255;
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Empty pieces are kept, so "a//b.png" gives "a", "" and "b.png" and PlainPart can refuse the
// doubled slash. The result has at least one part, which Write relies on when it takes the last
// one.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
        parts.push_back(path.substr(start, slash - start));
    parts.push_back(path.substr(start));
    return parts;
}

bool PlainPart(const std::string& part) {
    if (part.empty() || part == "." || part == "..") return false;
    // The unsigned type matters: std::isalnum is undefined for negative values other than EOF,
    // which a plain char can hold.
    for (const unsigned char c : part) {
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return false;
    }
    return true;
}

// Closes the descriptor on every way out.
struct Fd {
    // Negative when the open failed; the destructor then has nothing to close. Copying is deleted
    // because two owners would close the same number twice.
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Reads errno, so call it before anything else can overwrite the failed call's value.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

ScreenshotFolder::ScreenshotFolder(std::string folder) : folder_(folder.empty() ? "." : std::move(folder)) {}

bool ScreenshotFolder::Relative(const std::string& name, std::string& relative, std::string& error) const {
    relative = name;
    if (!name.empty() && name.front() == '/') {
        std::error_code ec;
        const std::string root = std::filesystem::canonical(folder_, ec).string();
        // The slash test stops a sibling with the same beginning: with root "/tmp/shots",
        // "/tmp/shots/a.png" becomes "a.png", but "/tmp/shots2/a.png" has '2' where the slash must
        // be. The name is compared unresolved, so an absolute path that reaches the folder through
        // a link is refused.
        const bool inside = !ec && name.size() > root.size() + 1 && name.compare(0, root.size(), root) == 0 &&
                            name[root.size()] == '/';
        if (!inside) {
            error = "\"" + name + "\" is outside the screenshot folder " + folder_ +
                    "; give a name inside it (--screenshot-dir sets the folder)";
            return false;
        }
        relative = name.substr(root.size() + 1);
    }
    if (relative.empty() || relative.size() > kMaxName) {
        error = "a screenshot needs a file name of 1 to 255 characters";
        return false;
    }
    for (const std::string& part : Split(relative)) {
        if (!PlainPart(part)) {
            error = "\"" + name + "\" is not a plain file name inside the screenshot folder (letters, digits, '.', "
                    "'-', '_' and '/' between folders; no \"..\")";
            return false;
        }
    }
    // The length test refuses a bare ".png" and keeps the subtraction of 4 from wrapping around.
    // The comparison is case-sensitive, so "a.PNG" is refused.
    if (relative.size() < 5 || relative.compare(relative.size() - 4, 4, ".png") != 0) {
        error = "\"" + name + "\" must end in .png";
        return false;
    }
    return true;
}

// Looks at the name only, not at the target or its folders, so Write can still refuse a name that
// passed.
bool ScreenshotFolder::Check(const std::string& name, std::string& error) const {
    std::string relative;
    return Relative(name, relative, error);
}

bool ScreenshotFolder::Write(const std::string& name, const Bitmap& image, std::string& error) const {
    std::string relative;
    if (!Relative(name, relative, error)) return false;
    std::vector<std::string> parts = Split(relative);
    const std::string file = parts.back();
    parts.pop_back();

    // Folder by folder from the screenshot folder down, never through a link.
    auto dir = std::make_unique<Fd>(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir->fd < 0) {
        error = Errno("cannot open the screenshot folder " + folder_);
        return false;
    }
    for (const std::string& part : parts) {
        // O_NOFOLLOW guards just the last component of a path, which is why each folder is opened
        // on its own.
        const int fd = ::openat(dir->fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        auto next = std::make_unique<Fd>(fd);
        if (next->fd < 0) {
            error = Errno("\"" + part + "\" in \"" + name + "\" is not a folder inside " + folder_);
            return false;
        }
        // Closes the parent's descriptor, which is no longer needed now that the child is open.
        dir = std::move(next);
    }

    struct stat st{};
    if (::fstatat(dir->fd, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(st.st_mode)) {
            error = "\"" + name + "\" exists and is not a plain file; not written";
            return false;
        }
        Fd existing(::openat(dir->fd, file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        unsigned char head[sizeof kPngSignature] = {};
        // A file shorter than the signature, an empty one included, gives a short read and is
        // refused too.
        if (existing.fd < 0 || ::read(existing.fd, head, sizeof head) != ssize_t(sizeof head) ||
            std::memcmp(head, kPngSignature, sizeof head) != 0) {
            error = "\"" + name + "\" exists and is not a PNG picture; not written over";
            return false;
        }
    } else if (errno != ENOENT) {
        // ENOENT means the name is free; any other failure leaves it unknown what is there, so
        // nothing is written.
        error = Errno("cannot look at \"" + name + "\"");
        return false;
    }

    std::vector<unsigned char> png;
    // Encoded before a file is created, so a failure here leaves nothing to remove.
    if (!image.EncodePng(png, &error)) return false;

    // For "shot.png" and process 4321 this is ".shot.png.tmp-4321". Being in the target's folder
    // keeps the rename within one directory.
    const std::string temp = "." + file + ".tmp-" + std::to_string(::getpid());
    ::unlinkat(dir->fd, temp.c_str(), 0);  // a leftover of a run that died while writing
    const int out = ::openat(dir->fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0) {
        error = Errno("cannot create a file in " + folder_);
        return false;
    }
    bool ok = true;
    for (size_t done = 0; ok && done < png.size();) {
        // A write may take fewer bytes than offered: if 4096 of 10000 are accepted, the next round
        // offers the remaining 5904.
        const ssize_t n = ::write(out, png.data() + done, png.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure as well, otherwise the loop could spin without progress.
        if (n <= 0) {
            error = Errno("cannot write \"" + name + "\"");
            ok = false;
        } else {
            done += size_t(n);
        }
    }
    // Closed even after a failed write, but the first error text is kept. Some file systems report
    // a write error only at close, so this comes before the rename.
    if (::close(out) != 0 && ok) {
        error = Errno("cannot write \"" + name + "\"");
        ok = false;
    }
    if (ok && ::renameat(dir->fd, temp.c_str(), dir->fd, file.c_str()) != 0) {
        error = Errno("cannot put \"" + name + "\" in place");
        ok = false;
    }
    if (!ok) ::unlinkat(dir->fd, temp.c_str(), 0);
    return ok;
}

}  // namespace pl
