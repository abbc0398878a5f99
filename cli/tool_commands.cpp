// vlsetup-cli info, update and measure: the tools beside the parameters, each run as its menu
// item runs it, with the answers a user would give in its boxes and dialog.

#include <array>
#include <csignal>
#include <optional>

#include "cli/cli_output.h"
#include "cli/exit_status.h"
#include "core/filled_text.h"
#include "isp/isp_texts.h"
#include "isp/processor_info.h"
#include "motor/motor_texts.h"
#include "motor/speed_measurement.h"
#include "platform/file_system.h"
#include "resources/texts.h"
#include "update/update_file.h"
#include "update/update_messages.h"

namespace vl::cli {
namespace {

// The update's percentage: a bar that redraws itself on a terminal or with --progress, else a
// line at every tenth.
class ProgressShown : public UpdateProgressObserver {
  public:
    ProgressShown(std::ostream& err, bool bar, bool quiet) : err_(err), bar_(bar), quiet_(quiet) {}
    ~ProgressShown() override {
        if (drawn_) {
            err_ << '\n';
        }
    }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

    void update_progress(int percent, uint32_t /*page*/) override {
        if (quiet_ || percent == last_percent_) {
            return;
        }
        last_percent_ = percent;
        if (bar_) {
            const int filled = percent * kBarWidth / 100;
            err_ << '\r' << '[' << std::string(filled, '#') << std::string(kBarWidth - filled, ' ')
                 << "] " << percent << '%' << std::flush;
            drawn_ = true;
        } else if (percent / 10 != last_tenth_) {
            last_tenth_ = percent / 10;
            err_ << percent << "%\n";
        }
    }

  private:
    static constexpr int kBarWidth = 40;

    std::ostream& err_;
    bool bar_;
    bool quiet_;
    bool drawn_ = false;
    int last_percent_ = -1;
    int last_tenth_ = -1;
};

// Why path cannot be an update file, or nothing when it is a regular file.
std::optional<std::string_view> not_an_update_file(const std::string& path) {
    const PathKind kind = path_kind(path, Links::Follow);
    if (kind == PathKind::Missing || kind == PathKind::Unknown) {
        return text(TextId::CliNoSuchFile);
    }
    if (kind == PathKind::Directory) {
        return text(TextId::CliDirectoryNotUpdateFile);
    }
    if (kind != PathKind::RegularFile) {
        return text(TextId::CliNotRegularUpdateFile);
    }
    return std::nullopt;
}

// Listens for the length of one command: the observer is taken off the state again at its end.
template <typename Observer>
class Listening {
  public:
    Listening(Observer*& slot, Observer& observer) : slot_(slot) { slot_ = &observer; }
    ~Listening() { slot_ = nullptr; }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

  private:
    Observer*& slot_;
};

// The update changes the controller's firmware, after which its values count as not read: its
// current set is read and kept first. A controller whose values cannot be read (no RC setup, a
// version this program does not serve) has nothing to keep, and the update's own checks decide.
int keep_set_before_update(CliEnvironment& env, CliSession& session) {
    const int status = read_controller(session);
    const Failure failure = session.outcome().failure;
    if (status != kExitOk) {
        return failure == Failure::NotSetUp || failure == Failure::IdentityRefused ? kExitOk
                                                                                   : status;
    }
    return require_set_kept(env, session, "update");
}

// The signal that asked the update to stop; 0 while none did. A signal handler may only set such a
// flag, so it is the one value of the process the handler and the update share.
volatile std::sig_atomic_t stop_signal = 0;

extern "C" void note_stop_signal(int signal_number) {
    stop_signal = signal_number;
}

// For the length of an update, SIGINT, SIGTERM and SIGHUP ask it to stop instead of ending the
// process: the update finishes the page in flight, then stops and says the firmware is
// incomplete. The handlers before are put back at the end.
class StopOnSignals : public StopRequest {
  public:
    StopOnSignals() {
        stop_signal = 0;
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            previous_[i] = std::signal(kSignals[i], note_stop_signal);
        }
    }
    ~StopOnSignals() override {
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            if (previous_[i] != SIG_ERR) {
                std::signal(kSignals[i], previous_[i]);
            }
        }
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

    bool stop_requested() override { return stop_signal != 0; }
    // 128 and the signal's number, as a shell reports a run the signal ended.
    static int exit_status() { return kExitSignalBase + stop_signal; }

  private:
#ifdef SIGHUP
    static constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
#else
    static constexpr std::array<int, 2> kSignals{SIGINT, SIGTERM};
#endif
    std::array<void (*)(int), kSignals.size()> previous_{};
};

// The update as the menu item runs it: the file given as the chooser's answer, the "Warning!"
// question answered by --yes. Without it the update stops at the question, before any page.
int update_firmware(const CliOptions& o, CliEnvironment& env, CliSession& session) {
    if (const auto reason = not_an_update_file(o.file)) {
        env.err << o.file << ": " << *reason << '\n';
        return kExitNoInput;
    }
    // Far larger than any update: refused as the update refuses it, before the controller is
    // read for its set, which takes seconds.
    if (const UpdateInput input = open_update_input(o.file);
        input && update_input_too_large(input.get())) {
        env.err << std::string_view(kFileError1) << '\n';
        return kExitRefused;
    }
    if (const int status = keep_set_before_update(env, session); status != kExitOk) {
        return status;
    }
    session.desktop.queue_file_choice(absolute_path(o.file));
    session.desktop.set_confirmed(o.yes && !o.dry_run);
    int status = kExitOk;
    {
        ProgressShown progress(env.err, env.err_is_terminal || o.progress, o.quiet);
        const Listening listening(session.state.observers.update,
                                  static_cast<UpdateProgressObserver&>(progress));
        StopOnSignals signals;
        const Listening stopping(session.state.observers.stop, static_cast<StopRequest&>(signals));
        status = session.run_window_command(ids::kMenuUpdate);
        if (session.outcome().failure == Failure::Interrupted) {
            return StopOnSignals::exit_status();
        }
    }
    const bool started = session.outcome().failure != Failure::NotConfirmed;
    if (started && status != kExitOk) {
        return status;
    }
    if (o.json) {
        print_json(env, Json{{"file", o.file}, {"started", started}});
    }
    if (started) {
        note(o, env, filled_text(text(TextId::CliUpdateProgrammed), {{"file", o.file}}));
        return kExitOk;
    }
    if (o.dry_run) {
        note(o, env, filled_text(text(TextId::CliUpdateFits), {{"file", o.file}}));
        return kExitOk;
    }
    env.err << text(TextId::CliUpdateNotConfirmed) << '\n';
    return kExitRefused;
}

// The processor info: the chip's facts of the command's outcome on stdout, as its "Info:" box
// names them.
int processor_info(const CliOptions& o, CliEnvironment& env, CliSession& session) {
    // The box carries the command's result, which goes to stdout instead.
    session.desktop.set_data_caption(std::string(isp_text::kCaptionInfo));
    if (const int status = session.run_window_command(ids::kMenuProcessorInfo); status != kExitOk) {
        return status;
    }
    const std::optional<ChipFacts>& chip = session.outcome().chip;
    if (!chip) {
        return kExitRefused;  // not reached: the command ends with its facts or in a failure
    }
    if (o.json) {
        // Keys in snake_case as in every other document of the command line.
        print_json(env, Json{{"vendor_code", hex_byte(chip->signature[0])},
                             {"part_family", hex_byte(chip->signature[1])},
                             {"part_number", hex_byte(chip->signature[2])},
                             {"lock_bits", hex_byte(chip->lock_bits)},
                             {"fuse_high", hex_byte(chip->fuse_high)},
                             {"fuse_low", hex_byte(chip->fuse_low)}});
        return kExitOk;
    }
    const auto facts = chip_fact_lines(*chip);
    for (const ChipFact& fact : facts) {
        env.out << fact.name << ": " << hex_byte(fact.value) << '\n';
    }
    return kExitOk;
}

void print_window(const CliOptions& o, CliEnvironment& env, int number, const SpeedFigures& w) {
    if (o.json) {
        // JSON Lines: one document a window, written as it ends.
        env.out << Json{{"window", number},
                        {"electrical_rpm", w.electrical_rpm},
                        {"electrical_hz", w.electrical_hz},
                        {"motor_rpm", w.motor_rpm},
                        {"rotor_rpm", w.rotor_rpm}}
                       .dump()
                << std::endl;
        return;
    }
    env.out << filled_text(text(TextId::CliMeasureWindow),
                           {{"number", std::to_string(number)},
                            {"electrical_rpm", std::to_string(w.electrical_rpm)},
                            {"electrical_hz", std::to_string(w.electrical_hz)},
                            {"motor_rpm", std::to_string(w.motor_rpm)},
                            {"rotor_rpm", std::to_string(w.rotor_rpm)}})
            << std::endl;
}

// The measurement's windows and countdown as they come, and the stop once the windows cover the
// seconds asked for.
class MeasurementShown : public SpeedWindowObserver, public CountdownObserver, public StopRequest {
  public:
    MeasurementShown(const CliOptions& o, CliEnvironment& env)
        : o_(o),
          env_(env),
          windows_wanted_(o.seconds / 2 + o.seconds % 2) {}  // 2-second windows, rounded up

    void window_counted(const SpeedWindow& window) override {
        print_window(o_, env_, ++windows_, window.speeds);
    }
    void seconds_left(int seconds) override {
        if (!o_.quiet) {
            env_.err << filled_text(text(TextId::CliSecondsLeft),
                                    {{"label", motor_texts::kLabelSecondsLeft},
                                     {"seconds", std::to_string(seconds)}})
                     << '\n';
        }
    }
    bool stop_requested() override { return windows_wanted_ > 0 && windows_ >= windows_wanted_; }

  private:
    const CliOptions& o_;
    CliEnvironment& env_;
    int windows_wanted_;
    int windows_ = 0;
};

// The speed measurement as its dialog runs it: Motor-Freigabe, the countdown on stderr, each
// 2-second window a line on stdout. With --seconds the measurement is asked to stop once the
// windows cover that time. With --csv the windows are then saved as the dialog's "Messung
// speichern..." saves them.
int measure_speed(const CliOptions& o, CliEnvironment& env, CliSession& session) {
    if (const int status = read_controller(session); status != kExitOk) {
        return status;
    }
    session.desktop.queue_dialog_script(ids::kSpeedDialog, [&](headless::HeadlessForm& dialog) {
        dialog.click(ids::kReleaseMotorButton);
        // Saved as the dialog saves it; the button stays disabled when no window was counted.
        if (!o.csv.empty()) {
            session.desktop.queue_file_choice(o.csv);
            dialog.click(ids::kSaveSpeedLogButton);
        }
    });
    MeasurementShown shown(o, env);
    CommandObservers& observers = session.state.observers;
    const Listening windows(observers.speed_windows, static_cast<SpeedWindowObserver&>(shown));
    const Listening countdown(observers.countdown, static_cast<CountdownObserver&>(shown));
    const Listening stop(observers.stop, static_cast<StopRequest&>(shown));
    const int status = session.run_window_command(ids::kMenuSpeedMeasurement);
    const CommandOutcome& outcome = session.outcome();
    if (outcome.failed() && outcome.failure != Failure::MotorNotStarted) {
        return status;
    }
    // No window at all: the motor never ran long enough to be measured.
    if (outcome.speed_windows.empty()) {
        env.err << filled_text(text(TextId::CliMotorDidNotStart),
                               {{"seconds", std::to_string(kMotorWaitSeconds)}})
                << '\n';
        return kExitNoDevice;
    }
    return status;
}

}  // namespace

int run_info(const CliOptions& o, CliEnvironment& env, CliSession& session) {
    return processor_info(o, env, session);
}

int run_update(const CliOptions& o, CliEnvironment& env, CliSession& session) {
    return update_firmware(o, env, session);
}

int run_measure(const CliOptions& o, CliEnvironment& env, CliSession& session) {
    return measure_speed(o, env, session);
}

}  // namespace vl::cli
