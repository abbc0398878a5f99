#pragma once
// The test's side of the modem shim's forwarding form (modem_shim.h): listens on a unix socket
// in a directory of its own and answers each forwarded modem-line request of the outside
// process with a handler, on a thread of its own, until it is destroyed.
//
//   ModemForwardServer server([&](unsigned long request, int& bits) { ...; return 0; });
//   // start the program with VL_MODEM_SHIM_FORWARD_SOCKET=server.socket_path()

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace vl::test {

class ModemForwardServer {
  public:
    // request is TIOCMGET, TIOCMBIS, TIOCMBIC, TIOCMSET, TIOCSBRK or TIOCCBRK; bits holds the
    // TIOCM_* bits of a set and takes those of a TIOCMGET. Returns 0 or an errno value.
    using Handler = std::function<int(unsigned long request, int& bits)>;

    explicit ModemForwardServer(Handler handler);
    ~ModemForwardServer();
    ModemForwardServer(const ModemForwardServer&) = delete;
    ModemForwardServer& operator=(const ModemForwardServer&) = delete;

    // False (with the reason in failure()) when the socket could not be made.
    bool ok() const { return listener_ >= 0; }
    const std::string& failure() const { return failure_; }
    const std::string& socket_path() const { return socket_path_; }
    // Requests answered so far.
    long requests() const { return requests_.load(); }

  private:
    void serve();
    void answer_connection(int connection);

    Handler handler_;
    std::string directory_;
    std::string socket_path_;
    std::string failure_;
    int listener_ = -1;
    int stop_pipe_[2] = {-1, -1};
    std::atomic<long> requests_{0};
    std::thread thread_;
};

}  // namespace vl::test
