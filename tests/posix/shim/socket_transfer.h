#pragma once
// Whole-message transfer over the forwarding socket, for both of its ends: the preload library
// and the test's server. Kept out of the library's exported symbols (an unnamed namespace), so
// that the preload does not stand in for the test binary's copy.

#include <sys/socket.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>

namespace vl::test {
namespace {

// Sends (sending) or receives size bytes at data on the stream socket fd, across short
// transfers and interruptions; false when the peer is gone or the socket fails.
[[maybe_unused]] bool transfer(int fd, void* data, std::size_t size, bool sending) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t done =
            sending ? ::send(fd, bytes, size, MSG_NOSIGNAL) : ::recv(fd, bytes, size, 0);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return false;
        }
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

}  // namespace
}  // namespace vl::test
