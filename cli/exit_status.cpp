#include "cli/exit_status.h"

#include <cerrno>

#include "controller/command_frame.h"
#include "isp/isp_texts.h"
#include "line/adapter.h"
#include "line/serial_port.h"
#include "link/link_commands.h"
#include "motor/motor_texts.h"
#include "update/update_messages.h"

namespace vl::cli {
namespace {

struct BoxStatus {
    std::string_view text;
    int status;
};

// The boxes that tell of something else than a refusal (every other box). The port's own messages
// come first: their status depends on why the port failed.
constexpr int kPortFailure = -1;
constexpr BoxStatus kBoxStatuses[] = {
    {kComInitError, kPortFailure},        {kCannotReadSettings, kPortFailure},
    {kCannotWriteSettings, kPortFailure}, {kCannotWriteTimeouts, kPortFailure},
    {kNoConnection, kExitNoDevice},       {kWrongDevice, kExitWrongAnswer},
    {kWriteError, kExitWrongAnswer},
};

bool is_no_adaptor(std::string_view text) {
    const std::string_view lead = kNoAdaptorFound.substr(0, kNoAdaptorFound.find("%s"));
    return text.starts_with(lead);
}

}  // namespace

std::string_view exit_code_table() {
    return "Exit codes:\n"
           "   0  success (diff: controller and set are equal)\n"
           "   1  diff: controller and set differ\n"
           "  64  bad command line\n"
           "  65  value refused or malformed file\n"
           "  66  input file missing\n"
           "  69  no adapter or no controller\n"
           "  73  output not writable\n"
           "  74  I/O error on the port\n"
           "  75  port held by another program\n"
           "  76  the controller answered wrongly (write mismatch, wrong device)\n"
           "  77  no permission for the port\n"
           "  78  bad vlsetup.ports\n";
}

int port_failure_status(const SerialError& error) {
    switch (error.error_number) {
        case EACCES:
        case EPERM:
            return kExitNoPermission;
        case EBUSY:
        case EWOULDBLOCK:
            return kExitPortBusy;
        default:
            return kExitPortIo;
    }
}

int status_of_boxes(const std::vector<headless::RecordedMessage>& boxes, const SerialError& error) {
    if (boxes.empty()) {
        return kExitOk;
    }
    const std::string& text = boxes.front().text;
    if (is_no_adaptor(text)) {
        return kExitNoDevice;
    }
    for (const BoxStatus& known : kBoxStatuses) {
        if (text == known.text) {
            return known.status == kPortFailure ? port_failure_status(error) : known.status;
        }
    }
    return kExitRefused;
}

}  // namespace vl::cli
