/*
 * Opens, checks and drains descriptors so that a FIFO or device is turned away instead of stalling
 * the caller. The open itself carries O_NONBLOCK, then RegularOnly inspects the descriptor with
 * fstat and closes it when it is unsuitable. Whoever gets a valid descriptor back from it must
 * close it, as ReadRegular does after its loop.
 */
#include "Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vb {

namespace {

int OpenRegularForReading(const std::string& path) {
    if (path.empty()) return -1;
    return RegularOnly(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

}  // namespace

int RegularOnly(int fd) {
    if (fd < 0) return fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after close, which may itself change errno.
        errno = ENXIO;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1 && (flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::optional<std::string> ReadRegular(int fd) {
    fd = RegularOnly(fd);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes{std::in_place};
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes->append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            // A failed read discards the part already collected, so a truncated file is not
            // returned as a whole one.
            bytes.reset();
            break;
        }
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> ReadRegularFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    return ReadRegular(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

bool RegularFileOpens(const std::string& path) {
    const int fd = OpenRegularForReading(path);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than offered; the rest goes round again.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace vb
