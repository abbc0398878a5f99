/*
 * Reduces a command's outcome to one process exit code: the kind of failure picks it, and for an
 * unusable port the system error number kept with the outcome decides further.
 */
#include "cli/exit_status.h"

#include <cerrno>

#include "resources/texts.h"

namespace vl::cli {

std::string_view exit_code_table() {
    return text(TextId::CliExitCodes);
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
        // An error number outside the groups above, 0 included, ends as 74.
        default:
            return kExitPortIo;
    }
}

int exit_status_of(const CommandOutcome& outcome) {
    // Without a default label, a compiler that warns about unhandled enumerators can point out a
    // Failure added later but not listed here.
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
    // Reached by the grouped refusals above and by a value that has no case, so an unlisted
    // failure cannot pass as 0.
    return kExitRefused;
}

}  // namespace vl::cli
