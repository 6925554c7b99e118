/*
 * Tries an exclusive flock on a file in the data folder during construction, with three results:
 * the descriptor stays open and holds the lock, the folder is marked as held elsewhere, or the
 * failure is only logged.
 */
#include "runtime/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "runtime/core/Log.h"

namespace rt {

DataFolderLock::DataFolderLock(std::filesystem::path folder) : m_folder(std::move(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    const std::filesystem::path file = m_folder / "folder.lock";
    // Close-on-exec: a helper process the game starts must not keep the
    // folder locked after the game is gone.
    m_fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // flock needs no write access, so an existing lock file that this user may only read can still
    // be locked through a read-only descriptor.
    if (m_fd < 0) m_fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (m_fd < 0) {
        logLine("data folder '" + m_folder.string() + "': no lock file can be made (" + std::strerror(errno) +
                "); another game on this folder would not be noticed");
        return;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return;
    // close() may overwrite errno, so it is saved first for the test and the log line below.
    const int error = errno;
    ::close(m_fd);
    m_fd = -1;
    if (error == EWOULDBLOCK) {
        m_heldElsewhere = true;
        return;
    }
    logLine("data folder '" + m_folder.string() + "': the lock cannot be taken (" + std::strerror(error) +
            "); another game on this folder would not be noticed");
}

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0) ::close(m_fd);
}

std::string DataFolderLock::message() const {
    return "the data folder '" + m_folder.string() + "' is in use by another running game; close that one first";
}

}  // namespace rt
