#include "runtime/files/FileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "runtime/core/Log.h"

namespace rt {
namespace {

// One path component, so that no folder or name can reach outside the user's
// directory (no separators, no dot entries, no NUL that would cut the path).
bool isPlainComponent(const std::string& s) {
    if (s.empty() || s == "." || s == "..") return false;
    return s.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) out += (c == '\0') ? std::string("\\0") : std::string(1, c);
    return out + "\"";
}

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable: without it a power loss may bring back the
// old file or no file at all.
void syncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileStore::FileStore(std::filesystem::path userDir) : m_userDir(std::move(userDir)) {}

std::filesystem::path FileStore::pathOf(const std::string& folder, const std::string& name) const {
    if (!isPlainComponent(folder) || !isPlainComponent(name)) return {};
    return m_userDir / folder / name;
}

bool FileStore::writeFile(const std::string& folder, const std::string& name, std::string_view bytes) {
    std::filesystem::path target = pathOf(folder, name);
    if (target.empty()) {
        logLine("files: refused to write " + quoted(folder) + "/" + quoted(name));
        return false;
    }
    std::filesystem::path dir = target.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        logLine("files: cannot create folder " + dir.string() + ": " + ec.message());
        return false;
    }

    // The temporary lives in the same folder so that rename() replaces the file
    // in one step: a reader sees the old bytes or the new, never a part.
    std::string tmpl = (dir / ("." + name + ".tmp-XXXXXX")).string();
    std::vector<char> tmpName(tmpl.begin(), tmpl.end());
    tmpName.push_back('\0');
    int fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
    if (fd < 0) {
        logLine("files: cannot create a temporary in " + dir.string() + ": " + std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmpName.data(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmpName.data());
        logLine("files: cannot write " + target.string() + ": " + std::strerror(err));
        return false;
    }
    syncDirectory(dir);
    return true;
}

std::optional<std::string> FileStore::readFile(const std::string& folder, const std::string& name,
                                               size_t maxBytes) const {
    std::filesystem::path target = pathOf(folder, name);
    if (target.empty()) {
        logLine("files: refused to read " + quoted(folder) + "/" + quoted(name));
        return std::nullopt;
    }
    // Not blocking and not following a link: a FIFO or a device put in place of a
    // stored file would otherwise hold the game in open() or read() for ever.
    int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0) {
        // A missing file is an ordinary answer (nothing stored yet).
        if (errno == ELOOP)
            logLine("files: not a regular file: " + target.string());
        else if (errno != ENOENT)
            logLine("files: cannot open " + target.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        logLine("files: not a regular file: " + target.string());
        ::close(fd);
        return std::nullopt;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        logLine("files: " + target.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            logLine("files: cannot read " + target.string() + ": " + std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        // A file that grows while it is read is cut off at the bound, not followed.
        if (out.size() > maxBytes) {
            logLine("files: " + target.string() + " grew past " + std::to_string(maxBytes) + " bytes");
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return out;
}

}  // namespace rt
