#pragma once
// vlsetup-cli run in-process on the simulated adapter and controller in virtual time: the
// command line's streams are captured, its start directory and set directory are fresh ones.

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "params/param_set.h"
#include "platform/forwarding_serial_device.h"
#include "sim/simulator.h"
#include "tests/posix/pty_port.h"
#include "tests/support/set_files.h"
#include "tests/support/sim_options.h"

namespace vl::test {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A port that fails to open for the reason given, as a port without rights or one held by
// another program does.
class RefusingPort : public ForwardingSerialDevice {
  public:
    RefusingPort(SerialDevice& inner, int error_number)
        : ForwardingSerialDevice(inner), error_number_(error_number) {}
    bool open(const std::string&) override { return false; }
    bool is_open() const override { return false; }
    SerialError last_error() const override { return {"open", error_number_, "refused"}; }

  private:
    int error_number_;
};

class CliRig {
  public:
    explicit CliRig(sim::SimOptions options = {}) : sim(std::move(options)) {}

    // Runs one command line on COM1 unless it names another port.
    CliRun run(std::vector<std::string> args) {
        std::ostringstream out;
        std::ostringstream err;
        cli::CliEnvironment env{.out = out,
                                .err = err,
                                .start_directory = directory.path(),
                                .sets_directory = sets_directory(),
                                .serial = port != nullptr ? port : &sim.serial(),
                                .clock = &sim.clock(),
                                .system = system,
                                .language_at_start = language_at_start};
        if (std::find(args.begin(), args.end(), "--port") == args.end()) {
            args.insert(args.begin(), {"--port", "COM1"});
        }
        const int status = cli::run_cli(args, env);
        return {status, out.str(), err.str()};
    }

    std::string path(const std::string& name) const { return directory.path() + "/" + name; }
    std::string sets_directory() const { return path("sets"); }

    // The set this rig's controller holds, as a Read saves it.
    ParamSet read_set() {
        const CliRun saved = run({"read", "-o", path("read.json")});
        EXPECT_EQ(saved.status, 0) << saved.err;
        return parsed_set(file_text(path("read.json")));
    }

    std::string save(const std::string& name, const ParamSet& set) const {
        directory.write_file(name, param_set_json(set));
        return path(name);
    }

    int writes_logged() {
        int writes = 0;
        for (const auto& record : sim.controller().command_log()) {
            writes += record.kind == sim::CommandKind::Write ? 1 : 0;
        }
        return writes;
    }

    sim::Simulator sim;
    TempDirectory directory;
    SerialDevice* port = nullptr;  // in place of the simulator's port
    posix::SystemPaths system;     // where the port inventory finds the devices
    // How a run without --lang finds its language, as main gives it; nullptr: German.
    LanguageStart (*language_at_start)(const std::optional<std::string>&) = nullptr;
};

}  // namespace vl::test
