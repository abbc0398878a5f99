// The simulated chip and the adapter's wiring judged by an outside programmer: avrdude, with a
// programmer definition of the adapter, reads the chip's signature, fuses and lock bits
// through a pseudo-terminal whose modem lines reach the simulator. avrdude runs as a separate
// process with the modem shim preloaded in its forwarding form; its modem-line requests come
// over a socket and are applied to the simulator's port on the real clock.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial_device.h"
#include "sim/simulator.h"
#include "tests/posix/pty_port.h"
#include "tests/posix/shim/modem_forward_server.h"
#include "tests/posix/shim/modem_shim.h"

extern char** environ;

namespace vl::test {
namespace {

constexpr auto kAvrdudeTimeLimit = std::chrono::seconds(120);

// The simulator's port, driven by the forwarded requests. The port tracks DTR and RTS the way
// a driver does, so that a TIOCMGET shows what was last set.
class SimulatedLines {
  public:
    explicit SimulatedLines(const sim::ProgrammingChip& chip) : sim(options_for(chip)) {
        opened_ = sim.serial().open("COM1");
    }

    bool opened() const { return opened_; }

    int answer(unsigned long request, int& bits) {
        std::lock_guard<std::mutex> guard(lock);
        switch (request) {
            case TIOCMGET: {
                uint32_t status = 0;
                sim.serial().get_modem_status(status);
                bits = ((status & kModemCtsOn) != 0 ? TIOCM_CTS : 0) |
                       ((status & kModemDsrOn) != 0 ? TIOCM_DSR : 0) | (dtr_ ? TIOCM_DTR : 0) |
                       (rts_ ? TIOCM_RTS : 0);
                return 0;
            }
            case TIOCMSET:
                set_lines(bits & TIOCM_DTR, bits & TIOCM_RTS);
                return 0;
            case TIOCMBIS:
                set_lines(dtr_ || (bits & TIOCM_DTR) != 0, rts_ || (bits & TIOCM_RTS) != 0);
                return 0;
            case TIOCMBIC:
                set_lines(dtr_ && (bits & TIOCM_DTR) == 0, rts_ && (bits & TIOCM_RTS) == 0);
                return 0;
            case TIOCSBRK:
            case TIOCCBRK:
                sim.serial().set_break(request == TIOCSBRK);
                return 0;
            default:
                return EINVAL;
        }
    }

    std::mutex lock;
    sim::Simulator sim;

  private:
    static sim::SimOptions options_for(const sim::ProgrammingChip& chip) {
        sim::SimOptions options;
        options.real_time = true;
        options.program_has_own_clock = true;  // avrdude's
        options.controller.chip = chip;
        return options;
    }

    void set_lines(bool dtr, bool rts) {
        if (dtr != dtr_) {
            sim.serial().set_dtr(dtr);
        }
        if (rts != rts_) {
            sim.serial().set_rts(rts);
        }
        dtr_ = dtr;
        rts_ = rts;
    }

    bool opened_ = false;
    bool dtr_ = true;  // opening raised both
    bool rts_ = true;
};

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct AvrdudeRun {
    int exit_code = -1;
    std::string output;
};

// Runs avrdude with args, the shim forwarding the pty's modem lines to socket_path.
AvrdudeRun run_avrdude(const std::vector<std::string>& args, const std::string& tty,
                       const std::string& socket_path, const std::string& output_path) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string variable(*e);
        if (variable.rfind("LD_PRELOAD=", 0) != 0 && variable.rfind("ASAN_OPTIONS=", 0) != 0) {
            env_text.push_back(variable);
        }
    }
    env_text.push_back(std::string("LD_PRELOAD=") + VL_SANITIZER_PRELOAD + VL_MODEM_SHIM_LIBRARY);
    // avrdude's own leaks are not ours to judge.
    env_text.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    env_text.push_back(std::string(kVlModemShimForwardTty) + "=" + tty);
    env_text.push_back(std::string(kVlModemShimForwardSocket) + "=" + socket_path);
    std::vector<char*> env;
    for (std::string& e : env_text) {
        env.push_back(e.data());
    }
    env.push_back(nullptr);
    std::vector<std::string> argv_text{VL_AVRDUDE_PROGRAM};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    AvrdudeRun run;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.output = "avrdude could not be started (scripts/install-deps.sh installs it)";
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + kAvrdudeTimeLimit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);  // our own child, by its id
            ::waitpid(pid, &status, 0);
            run.output = "avrdude did not end in time\n";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output += file_text(output_path);
    return run;
}

// What avrdude made of a chip: its exit code and messages, and the files of its reads.
struct Reading {
    AvrdudeRun run;
    std::string signature, hfuse, lfuse, lock;
    std::string chip_log;
    long requests = 0;
};

Reading read_with_avrdude(const sim::ProgrammingChip& chip) {
    Reading reading;
    SimulatedLines lines(chip);
    ModemForwardServer server(
        [&lines](unsigned long request, int& bits) { return lines.answer(request, bits); });
    PtyPort pty;
    TempDirectory out;
    if (!lines.opened() || !server.ok() || !pty.ok() || out.path().empty()) {
        reading.run.output = "no rig: " + server.failure();
        return reading;
    }
    const std::string dir = out.path() + "/";
    reading.run =
        run_avrdude({"-C", std::string("+") + VL_AVRDUDE_ADAPTER_CONF, "-c", "vltork4", "-p", "m8",
                     "-P", pty.slave_path(), "-U", "signature:r:" + dir + "signature:h", "-U",
                     "hfuse:r:" + dir + "hfuse:h", "-U", "lfuse:r:" + dir + "lfuse:h", "-U",
                     "lock:r:" + dir + "lock:h"},
                    pty.slave_path(), server.socket_path(), dir + "output");
    reading.signature = file_text(dir + "signature");
    reading.hfuse = file_text(dir + "hfuse");
    reading.lfuse = file_text(dir + "lfuse");
    reading.lock = file_text(dir + "lock");
    reading.requests = server.requests();
    std::lock_guard<std::mutex> guard(lines.lock);
    reading.chip_log = lines.sim.controller().programming_log_text();
    return reading;
}

TEST(OutsideProgrammer, AvrdudeReadsTheSimulatedChipsSignatureFusesAndLockBits) {
    struct Case {
        const char* name;
        int out_of_step_bits;
        uint8_t fuse_low, fuse_high, lock_bits;
        const char* lfuse;
        const char* hfuse;
        const char* lock;
    };
    const Case cases[] = {
        {"in step", 0, 0x3F, 0xC1, 0xFC, "0x3f\n", "0xc1\n", "0xfc\n"},
        // avrdude's own resynchronising clock pulses bring it in step.
        {"out of step by 5 bits", 5, 0xE1, 0xD9, 0xFF, "0xe1\n", "0xd9\n", "0xff\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::ProgrammingChip chip;  // 1E 93 07, an ATmega8
        chip.out_of_step_bits = c.out_of_step_bits;
        chip.fuse_low = c.fuse_low;
        chip.fuse_high = c.fuse_high;
        chip.lock_bits = c.lock_bits;
        const Reading reading = read_with_avrdude(chip);
        ASSERT_EQ(reading.run.exit_code, 0) << reading.run.output;
        EXPECT_NE(reading.run.output.find("device signature = 0x1e9307"), std::string::npos)
            << reading.run.output;
        EXPECT_EQ(reading.signature, "0x1e,0x93,0x7\n");
        EXPECT_EQ(reading.hfuse, c.hfuse);
        EXPECT_EQ(reading.lfuse, c.lfuse);
        EXPECT_EQ(reading.lock, c.lock);
        // The chip took avrdude's instructions as its own reads.
        for (const std::string read : {"enable -> 53\n", "signature 01 -> 93\n", "fuse high -> ",
                                       "fuse low -> ", "lock bits -> "}) {
            EXPECT_NE(reading.chip_log.find(read), std::string::npos) << read << reading.chip_log;
        }
    }
}

TEST(OutsideProgrammer, AvrdudeFindsNoChipThatNeverAnswers) {
    sim::ProgrammingChip chip;
    chip.answers = false;
    const Reading reading = read_with_avrdude(chip);
    EXPECT_NE(reading.run.exit_code, 0) << reading.run.output;
    EXPECT_NE(reading.run.output.find("initialization failed"), std::string::npos)
        << reading.run.output;
    EXPECT_GT(reading.requests, 0);
    EXPECT_EQ(reading.signature, "");
    EXPECT_EQ(reading.chip_log, "");
}

}  // namespace
}  // namespace vl::test
