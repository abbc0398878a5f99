// The arguments from the wide command line, split as the C runtime splits it for argv.

#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>

#include "platform/program_arguments.h"
#include "win32/wide_text.h"

namespace vl {

std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        // Without the wide command line, the narrow words are the best there is.
        return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc)
                        : std::vector<std::string>();
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(win32::to_utf8(wide[i]));
    }
    LocalFree(wide);
    return arguments;
}

}  // namespace vl
