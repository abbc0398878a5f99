#pragma once
// The words a program was started with, as the UTF-8 text that every path and word inside the
// program is.

#include <string>
#include <vector>

namespace vl {

// The arguments after the program's name. On Windows they come from the wide command line: main's
// argv holds them in the ANSI code page, which a name like "C:\Users\Müller" need not even fit.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace vl
