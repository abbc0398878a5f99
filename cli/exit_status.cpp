#include "cli/exit_status.h"

#include <cerrno>

namespace vl::cli {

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
           "  78  bad vlsetup.ports\n"
           " 129  update stopped by SIGHUP after the page in flight (firmware incomplete)\n"
           " 130  the same by SIGINT (Ctrl-C)\n"
           " 143  the same by SIGTERM\n";
}

int port_failure_status(const SerialError& error) {
    switch (error.error_number) {
        case EACCES:
        case EPERM:
            return kExitNoPermission;
        case EBUSY:
        case EWOULDBLOCK:
            return kExitPortBusy;
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return kExitNoDevice;  // no such port: nothing there to talk to
        default:
            return kExitPortIo;
    }
}

int exit_status_of(const CommandOutcome& outcome) {
    switch (outcome.failure) {
        case Failure::None:
            return kExitOk;
        case Failure::PortUnusable:
            return port_failure_status(outcome.port_error);
        case Failure::AdapterMissing:
        case Failure::NoAnswer:
        case Failure::MotorNotStarted:
            return kExitNoDevice;
        case Failure::WrongDevice:
        case Failure::WriteMismatch:
            return kExitWrongAnswer;
        case Failure::NotSaved:
            return kExitCannotCreate;
        case Failure::LineLost:
            return kExitPortIo;
        case Failure::Interrupted:
            return kExitInterrupted;
        case Failure::Busy:
            return kExitPortBusy;
        case Failure::NoPortChosen:
        case Failure::ValuesNotRead:
        case Failure::NotSetUp:
        case Failure::IdentityRefused:
        case Failure::NotAvailable:
        case Failure::ProgrammingFailed:
        case Failure::ChipErased:
        case Failure::ValueRefused:
        case Failure::FileRefused:
        case Failure::NotConfirmed:
            break;
    }
    return kExitRefused;
}

}  // namespace vl::cli
