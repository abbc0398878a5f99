#include "backends/backends.h"

#include "platform/file_system.h"
#include "resources/texts.h"

namespace vl {

SerialTraceFile::SerialTraceFile(SystemBackends& backends, const std::string& path)
    : backends_(backends) {
    const PathKind kind = path_kind(path, Links::Refuse);
    if (kind != PathKind::Missing && kind != PathKind::RegularFile) {
        failure_ = text(TextId::LineTraceNotRegularFile);
        return;
    }
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr) {
        failure_ = text(TextId::LineTraceNotWritable);
    } else if (!trace_serial_into(backends_, file_)) {
        failure_ = text(TextId::LineTraceNotKept);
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
