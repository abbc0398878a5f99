// The icon lives in a Qt resource of this static library; registering it here keeps the linker
// from dropping it.

#include "gui/program_icon.h"

static void register_icon_resource() {
    Q_INIT_RESOURCE(icon);
}

namespace vl::gui {

QIcon program_icon() {
    register_icon_resource();
    return QIcon(QStringLiteral(":/vlsetup/vlsetup-icon.png"));
}

}  // namespace vl::gui
