// vlsetup-cli info, update and measure: the tools beside the parameters, each run as its menu
// item runs it, with the answers a user would give in its boxes and dialog.

#include <filesystem>
#include <optional>
#include <sstream>

#include "cli/cli_output.h"
#include "cli/exit_status.h"
#include "controller/settings_file.h"
#include "isp/isp_texts.h"
#include "motor/motor_texts.h"
#include "motor/speed_measurement.h"

namespace vl::cli {
namespace {

namespace fs = std::filesystem;

// A percentage the StatusField paints (the update's "42%"): a bar that redraws itself on a
// terminal or with --progress, else a line at every tenth; other status texts are not shown.
class ProgressShown {
  public:
    ProgressShown(std::ostream& err, bool bar, bool quiet) : err_(err), bar_(bar), quiet_(quiet) {}
    ~ProgressShown() {
        if (drawn_) {
            err_ << '\n';
        }
    }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

    void show(const std::string& status) {
        const std::optional<int> percent = percent_of(status);
        if (quiet_ || !percent) {
            return;
        }
        if (bar_) {
            const int filled = *percent * kBarWidth / 100;
            err_ << '\r' << '[' << std::string(filled, '#') << std::string(kBarWidth - filled, ' ')
                 << "] " << *percent << '%' << std::flush;
            drawn_ = true;
        } else if (*percent / 10 != last_tenth_) {
            last_tenth_ = *percent / 10;
            err_ << *percent << "%\n";
        }
    }

  private:
    static constexpr int kBarWidth = 40;

    static std::optional<int> percent_of(const std::string& status) {
        const std::size_t end = status.find_last_not_of(' ');
        if (end == std::string::npos || status[end] != '%') {
            return std::nullopt;
        }
        const std::optional<int32_t> value = parse_decimal_int(status.substr(0, end));
        if (!value || *value < 0 || *value > 100) {
            return std::nullopt;
        }
        return *value;
    }

    std::ostream& err_;
    bool bar_;
    bool quiet_;
    bool drawn_ = false;
    int last_tenth_ = -1;
};

// Why path cannot be an update file, or nothing when it is a regular file.
std::optional<std::string_view> not_an_update_file(const std::string& path) {
    std::error_code failed;
    const fs::file_status status = fs::status(path, failed);
    if (!fs::exists(status)) {
        return "no such file";
    }
    if (fs::is_directory(status)) {
        return "a directory, not an update file";
    }
    if (!fs::is_regular_file(status)) {
        return "not a regular file (a FIFO, socket or device), not an update file";
    }
    return std::nullopt;
}

// The update as the menu item runs it: the file given as the chooser's answer, the "Warning!"
// question answered by --yes. Without it the update stops at the question, before any page.
int update_firmware(const CliOptions& o, CliEnvironment& env, CliSession& session) {
    if (const auto reason = not_an_update_file(o.file)) {
        env.err << o.file << ": " << *reason << '\n';
        return kExitNoInput;
    }
    std::error_code failed;
    session.desktop.queue_file_choice(fs::absolute(o.file, failed).string());
    session.desktop.set_confirmed(o.yes && !o.dry_run);
    int status = kExitOk;
    {
        ProgressShown progress(env.err, env.err_is_terminal || o.progress, o.quiet);
        session.form.on_status = [&progress](const std::string& text) { progress.show(text); };
        status = session.run_window_command(ids::kMenuUpdate);
        session.form.on_status = nullptr;
    }
    if (status != kExitOk) {
        return status;
    }
    const bool started = session.desktop.questions_declined() == 0;
    if (o.json) {
        print_json(env, Json{{"file", o.file}, {"started", started}});
    }
    if (started) {
        note(o, env, "update: " + o.file + " programmed");
        return kExitOk;
    }
    if (o.dry_run) {
        note(o, env, "update: " + o.file + " fits this controller; not started (--dry-run)");
        return kExitOk;
    }
    env.err << "update: not started; no page was touched: confirm the update with --yes\n";
    return kExitRefused;
}

// The processor info: its "Info:" box is the command's result, shown on stdout.
int processor_info(const CliOptions& o, CliEnvironment& env, CliSession& session) {
    session.desktop.set_data_caption(std::string(isp_text::kCaptionInfo));
    if (const int status = session.run_window_command(ids::kMenuProcessorInfo); status != kExitOk) {
        return status;
    }
    const auto& boxes = session.desktop.messages();
    if (boxes.empty() || boxes.back().caption != isp_text::kCaptionInfo) {
        return kExitRefused;  // not reached: the command ends in its box or in a failure
    }
    std::string lines;
    Json result;
    std::istringstream text(boxes.back().text);
    for (std::string line; std::getline(text, line);) {
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos) {
            result[line.substr(0, colon)] = line.substr(colon + 2);
            lines += line + "\n";
        }
    }
    if (o.json) {
        print_json(env, result);
    } else {
        env.out << lines;
    }
    return kExitOk;
}

// One counting window of the measurement as the dialog shows it.
struct SpeedWindow {
    int electrical_rpm = 0;
    int electrical_hz = 0;
    int motor_rpm = 0;
    int rotor_rpm = 0;
};

std::optional<int> field_number(const headless::HeadlessForm& dialog, int field) {
    const auto value = parse_decimal_int(dialog.item_text(field));
    return value ? std::optional<int>(*value) : std::nullopt;
}

// The speeds a repaint of dialog 1239 shows, when it shows a window's speeds.
std::optional<SpeedWindow> speeds_shown(const headless::HeadlessForm& dialog) {
    if (dialog.item_text(ids::kSpeedRotorLabel) != motor_texts::kLabelPropellerSpeed) {
        return std::nullopt;
    }
    const auto electrical = field_number(dialog, ids::kElectricalSpeedField);
    const auto hz = field_number(dialog, ids::kMaxFrequencyField);
    const auto motor = field_number(dialog, ids::kMotorSpeedField);
    const auto rotor = field_number(dialog, ids::kRotorSpeedField);
    if (!electrical || !hz || !motor || !rotor) {
        return std::nullopt;
    }
    return SpeedWindow{*electrical, *hz, *motor, *rotor};
}

void print_window(const CliOptions& o, CliEnvironment& env, int number, const SpeedWindow& w) {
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
    env.out << "window " << number << ": electrical " << w.electrical_rpm << " U/min ("
            << w.electrical_hz << " Hz), motor " << w.motor_rpm << " U/min, propeller "
            << w.rotor_rpm << " U/min" << std::endl;
}

// The speed measurement as its dialog runs it: Motor-Freigabe, the countdown on stderr, each
// 2-second window a line on stdout. With --seconds the pulse line is quietened once the windows
// cover that time, and the next window ends the measurement. With --csv the windows are then
// saved as the dialog's "Messung speichern..." saves them.
int measure_speed(const CliOptions& o, CliEnvironment& env, CliSession& session) {
    if (const int status = read_controller(session); status != kExitOk) {
        return status;
    }
    // Without a settings file the dialog takes the default motor values and says so.
    session.count_as_note(std::string(kSettingsOpenError));
    int windows = 0;
    const int windows_wanted = (o.seconds + 1) / 2;
    session.desktop.observe_next_dialog(
        [&](headless::HeadlessForm& dialog) {
            dialog.click(ids::kReleaseMotorButton);
            // Saved as the dialog saves it; the button stays disabled when no window was counted.
            if (!o.csv.empty()) {
                session.desktop.queue_file_choice(o.csv);
                dialog.click(ids::kSaveSpeedLogButton);
            }
        },
        [&](const headless::HeadlessForm& dialog) {
            if (dialog.item_text(ids::kSpeedRotorLabel) == motor_texts::kLabelSecondsLeft) {
                if (!o.quiet && field_number(dialog, ids::kRotorSpeedField)) {
                    env.err << motor_texts::kLabelSecondsLeft << ": "
                            << dialog.item_text(ids::kRotorSpeedField) << '\n';
                }
                return;
            }
            if (const auto speeds = speeds_shown(dialog)) {
                print_window(o, env, ++windows, *speeds);
                if (windows_wanted > 0 && windows >= windows_wanted && session.pulse_gate) {
                    session.pulse_gate->quiet_pulses();
                }
            }
        });
    if (const int status = session.run_window_command(ids::kMenuSpeedMeasurement);
        status != kExitOk) {
        return status;
    }
    if (windows == 0) {
        env.err << "measure: the motor did not start within " << kMotorWaitSeconds << " s\n";
        return kExitNoDevice;
    }
    return kExitOk;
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
