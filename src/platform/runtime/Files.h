#pragma once
// Files opened without waiting on a FIFO. Opening a FIFO for reading waits
// for a writer, and for writing for a reader, unless O_NONBLOCK is given:
// anything another program can put under a name the program opens (a
// picture, a thumbnail, a log, a settings file) would stop it for good.
// These open with O_NONBLOCK and take only a regular file; a FIFO, a device
// or a socket counts as no file.

#include <optional>
#include <string>
#include <string_view>

namespace vb {

// The bytes of a regular file; nothing when it is missing, cannot be read
// or is no regular file. Links are followed.
std::optional<std::string> ReadRegularFile(const std::string& path);

// The bytes behind a descriptor opened with O_NONBLOCK (or -1), which it
// closes; nothing when it is no regular file or cannot be read.
std::optional<std::string> ReadRegular(int fd);

// True when the path names a regular file that can be opened for reading.
bool RegularFileOpens(const std::string& path);

// Takes a descriptor opened with O_NONBLOCK (or -1, which it hands back):
// a regular file is kept and blocks again as usual; anything else is closed
// and -1 is returned with errno ENXIO, as a FIFO without a reader gives.
int RegularOnly(int fd);

// Writes every byte, going on after EINTR; false with errno on failure.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace vb
