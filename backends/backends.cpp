#include "backends/backends.h"

namespace vl {

void wire_backends(ProgramState& state, const SystemBackends& backends) {
    state.port_inventory = backends.port_inventory.get();
}

}  // namespace vl
