// What a user with a USB serial converter should expect: each job of the main window, run
// through its own command on both links, in virtual time, on a port of the machine and behind
// the simulator's typical converter at its low-latency (1 ms) and default (16 ms) latency
// timer. The program learns from the system that the port is a USB adapter, as it does on a
// real one. Each row runs after a Read on a fresh controller, except the Read itself, which is
// the run's first command (with its connect). The figure is the job's length in seconds of
// virtual time; the label says whether it ended well. A job that ends with a box is reported
// with the box, so that a broken run cannot pass for a quick one.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window_commands.h"
#include "app/shell.h"
#include "bench/update_files.h"
#include "core/program_state.h"
#include "headless/headless_form.h"
#include "headless/scripted_desktop.h"
#include "params/main_form.h"
#include "platform/port_inventory.h"
#include "resources/ids.h"
#include "sim/controller_presets.h"
#include "sim/flash_image.h"
#include "sim/simulator.h"
#include "sim/usb_converter.h"
#include "tests/support/chosen_port.h"

namespace {

constexpr int kUpdateBytes = 8192;

// The system's view of COM1: a USB adapter, or a port of the machine.
class Com1Inventory : public vl::PortInventory {
  public:
    explicit Com1Inventory(bool usb) : usb_(usb) {}
    std::vector<vl::SerialAdapter> serial_adapters() const override {
        if (!usb_) {
            return {};
        }
        return {{"/dev/serial/by-id/usb-converter-if00-port0", "/dev/ttyUSB0", "", "", "", "0403",
                 "6001"}};
    }
    std::string device_path_for(const std::string&) const override {
        return usb_ ? "/dev/ttyUSB0" : "/dev/ttyS0";
    }
    vl::DeviceFacts device_facts(const std::string&) const override { return {}; }
    bool device_exists(const std::string&) const override { return true; }
    int assign_port(const std::string&, const std::string&, std::string&) override { return 1; }

  private:
    bool usb_;
};

// The program on COM1 of a simulator in virtual time, with its main window.
struct Program {
    Program(vl::sim::SimOptions options, bool usb, const vl::bench::BenchDirectory& directory)
        : sim(std::move(options)), inventory(usb), state(sim.serial(), sim.clock(), desktop) {
        vl::test::choose_port(state);
        state.port_inventory = &inventory;
        state.start_directory = directory.path();
        state.main_window = state.current_window = &form;
        form.init();
    }
    // Runs job; its length in virtual seconds.
    double timed(const std::function<void()>& job) {
        const uint64_t start_ns = sim.now_ns();
        job();
        return static_cast<double>(sim.now_ns() - start_ns) / 1e9;
    }

    vl::sim::Simulator sim;
    Com1Inventory inventory;
    vl::headless::ScriptedDesktop desktop;
    vl::ProgramState state;
    vl::MainWindowHandler handler{state, vl::PortAtStart::GivenByFrontEnd};
    vl::headless::HeadlessForm form{vl::ids::kMainDialog, &handler};
};

enum class Job { Read, Write, Lock, ProcessorInfo, Update };

const char* job_name(Job job) {
    switch (job) {
        case Job::Read:
            return "Read";
        case Job::Write:
            return "Write";
        case Job::Lock:
            return "Lock";
        case Job::ProcessorInfo:
            return "ProcessorInfo";
        case Job::Update:
            return "Update";
    }
    return "";
}

void run_job(Program& program, Job job, const vl::bench::BenchDirectory& directory) {
    switch (job) {
        case Job::Read:
            program.form.click(vl::ids::kReadButton);
            break;
        case Job::Write:
            program.form.click(vl::ids::kWriteButton);
            break;
        case Job::Lock:
            // Read the lock byte in the dialog and write it back.
            program.desktop.queue_dialog_script(vl::ids::kLockDialog,
                                                [](vl::headless::HeadlessForm& dialog) {
                                                    dialog.click(vl::ids::kLockRead);
                                                    dialog.click(vl::ids::kLockWrite);
                                                    dialog.click(vl::ids::kCancel);
                                                });
            program.form.choose_menu(vl::ids::kMenuLockFunctions);
            break;
        case Job::ProcessorInfo:
            program.form.choose_menu(vl::ids::kMenuProcessorInfo);
            break;
        case Job::Update:
            directory.put("vlsetup.cfg", "COM1");
            program.desktop.queue_file_choice(directory.put(
                "V1011-1012.upd",
                vl::bench::plain_update_file(vl::bench::patterned_firmware(kUpdateBytes))));
            program.desktop.queue_answer(vl::MessageResult::Ok);
            program.form.choose_menu(vl::ids::kMenuUpdate);
            break;
    }
}

// Whether the job ended well: no box but the ones it always shows, and for an update the file's
// bytes in the flash.
std::string verdict(Program& program, Job job, std::size_t boxes_before) {
    const auto& messages = program.desktop.messages();
    for (std::size_t i = boxes_before; i < messages.size(); ++i) {
        const auto& box = messages[i];
        const bool expected = (job == Job::ProcessorInfo && box.caption == "Info:") ||
                              (job == Job::Update && box.caption == "Warning!");
        if (!expected) {
            return "FAILED: " + box.caption + " " + box.text;
        }
    }
    if (job == Job::Update &&
        program.sim.controller().flash_pages() !=
            vl::sim::flash_pages_holding(vl::bench::patterned_firmware(kUpdateBytes))) {
        return "FAILED: the flash does not hold the file";
    }
    return "ok";
}

void BM_Job(benchmark::State& bench, Job job, vl::sim::Wiring wiring,
            std::optional<vl::sim::UsbConverter> converter) {
    vl::bench::BenchDirectory directory{"vl_usb_bench"};
    double seconds = 0;
    std::string outcome;
    for (auto _ : bench) {
        vl::sim::SimOptions options;
        // The default controller, whose values Write takes as read; for the lock functions one
        // with both locks open.
        options.controller = job == Job::Lock ? vl::sim::presets::with_lock_byte(0xFC)
                                              : vl::sim::presets::full_featured();
        options.wiring = wiring;
        options.record_trace = false;
        options.usb_converter = converter;
        Program program(options, converter.has_value(), directory);
        if (job != Job::Read) {
            program.form.click(vl::ids::kReadButton);
        }
        const std::size_t boxes = program.desktop.messages().size();
        seconds = program.timed([&] { run_job(program, job, directory); });
        outcome = verdict(program, job, boxes);
    }
    bench.counters["virtual_s"] = seconds;
    bench.SetLabel(outcome);
}

void register_jobs() {
    struct Port {
        const char* name;
        std::optional<vl::sim::UsbConverter> converter;
    };
    const Port ports[] = {{"machine_port", std::nullopt},
                          {"usb_1ms", vl::sim::usb_presets::typical_low_latency()},
                          {"usb_16ms", vl::sim::usb_presets::typical_default_latency()}};
    const Job jobs[] = {Job::Read, Job::Write, Job::Lock, Job::ProcessorInfo, Job::Update};
    for (const Job job : jobs) {
        for (const auto wiring : {vl::sim::Wiring::UartLink, vl::sim::Wiring::SpiAdapter}) {
            // The chip is reached only through the SPI adapter's lines.
            if (job == Job::ProcessorInfo && wiring == vl::sim::Wiring::UartLink) {
                continue;
            }
            for (const Port& port : ports) {
                const std::string name = std::string(job_name(job)) + "/" +
                                         (wiring == vl::sim::Wiring::UartLink ? "uart" : "spi") +
                                         "/" + port.name;
                benchmark::RegisterBenchmark(name.c_str(), BM_Job, job, wiring, port.converter)
                    ->Iterations(1)
                    ->Unit(benchmark::kSecond);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    register_jobs();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
