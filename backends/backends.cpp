#include "backends/backends.h"

#include "platform/file_system.h"
#include "resources/texts.h"

namespace vl {
namespace {

// The trace file opened afresh: a new file, or the regular file of that name emptied. A link or
// anything but a regular file in its place is refused (Link, NotRegularFile), never opened.
OpenFile open_trace_file(const std::string& path, FileError& error) {
    OpenFile file =
        open_regular_file(path, FileAccess::ReadWrite, Links::Refuse, FileCreation::NewOnly, error);
    if (file || error.kind != FileErrorKind::NameTaken) {
        return file;
    }
    file = open_regular_file(path, FileAccess::ReadWrite, Links::Refuse, FileCreation::ExistingOnly,
                             error);
    if (file && !truncate_open_file(file.get(), 0)) {
        error = {FileErrorKind::Other, ""};
        file.reset();
    }
    return file;
}

}  // namespace

SerialTraceFile::SerialTraceFile(SystemBackends& backends, const std::string& path)
    : backends_(backends) {
    FileError error;
    file_ = open_trace_file(path, error).release();
    if (error.kind == FileErrorKind::Link || error.kind == FileErrorKind::NotRegularFile) {
        failure_ = text(TextId::LineTraceNotRegularFile);
    } else if (file_ == nullptr) {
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
