#include "backends/backends.h"

#include "platform/file_system.h"

namespace vl {

SerialTraceFile::SerialTraceFile(SystemBackends& backends, const std::string& path)
    : backends_(backends) {
    const PathKind kind = path_kind(path, Links::Refuse);
    if (kind != PathKind::Missing && kind != PathKind::RegularFile) {
        failure_ = "not a regular file; it is left as it is";
        return;
    }
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr) {
        failure_ = "cannot be written";
    } else if (!trace_serial_into(backends_, file_)) {
        failure_ = "the serial port of this system keeps no trace";
    }
}

SerialTraceFile::~SerialTraceFile() {
    if (file_ != nullptr) {
        static_cast<void>(trace_serial_into(backends_, nullptr));
        std::fclose(file_);
    }
}

void wire_backends(ProgramState& state, const SystemBackends& backends) {
    state.port_inventory = backends.port_inventory.get();
}

}  // namespace vl
