/*
 * Runs a small request server on a unix stream socket, with a callback deciding each answer. The
 * constructor makes the directory, the stop pipe and the listening socket, then starts one thread
 * that accepts connections and answers them in turn. Its waits for a connection or a request watch
 * the stop pipe as well, so a single byte from the destructor ends both loops. The handler runs on
 * that thread, so state it shares with the test needs its own synchronisation.
 */
#include "tests/posix/shim/modem_forward_server.h"

#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tests/posix/shim/modem_shim.h"
#include "tests/posix/shim/socket_transfer.h"

namespace vl::test {
namespace {

// Waits for fd to become readable, or for the stop pipe; false when stopped or failed.
bool wait_readable(int fd, int stop) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
    while (true) {
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // Stop wins when both descriptors are ready. The stop byte is never read, so the pipe
        // stays readable and each later wait returns false at once. A hang-up counts as readable,
        // which lets the next receive see the end of the stream.
        return ready > 0 && (fds[1].revents & POLLIN) == 0 &&
               (fds[0].revents & (POLLIN | POLLHUP)) != 0;
    }
}

}  // namespace

ModemForwardServer::ModemForwardServer(Handler handler) : handler_(std::move(handler)) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vlmodem-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr || ::pipe(stop_pipe_) != 0) {
        failure_ = "no temporary directory or pipe";
        return;
    }
    directory_ = pattern;
    socket_path_ = directory_ + "/lines";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path_.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0) {
        failure_ = std::string("socket: ") + std::strerror(errno);
        if (fd >= 0) {
            ::close(fd);
        }
        return;
    }
    // Set only once listen has succeeded, since ok() judges by it, and before the thread starts,
    // since serve() reads it.
    listener_ = fd;
    thread_ = std::thread([this] { serve(); });
}

ModemForwardServer::~ModemForwardServer() {
    // The order matters: wake the thread, join it, and only then close the descriptors it polls.
    if (stop_pipe_[1] >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(stop_pipe_[1], "x", 1);
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    for (int fd : {listener_, stop_pipe_[0], stop_pipe_[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    if (!directory_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
}

// One connection after the other: each outside process connects once.
void ModemForwardServer::serve() {
    while (wait_readable(listener_, stop_pipe_[0])) {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            answer_connection(connection);
            ::close(connection);
        }
    }
}

void ModemForwardServer::answer_connection(int connection) {
    VlModemShimForwardRequest request{};
    while (wait_readable(connection, stop_pipe_[0]) &&
           transfer(connection, &request, sizeof request, false)) {
        int bits = request.bits;
        // A handler returning ENOTTY (25) gives a reply with result -1 and error 25; one returning
        // 0 gives 0 and 0.
        const int error = handler_(static_cast<unsigned long>(request.request), bits);
        VlModemShimForwardReply reply{error == 0 ? 0 : -1, error, bits, 0};
        // Counted before the reply is sent, so a client that has its reply is already included in
        // requests().
        requests_.fetch_add(1);
        if (!transfer(connection, &reply, sizeof reply, true)) {
            return;
        }
    }
}

}  // namespace vl::test
