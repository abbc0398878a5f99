#pragma once
// The console of a command line program on Windows.

namespace vl::win32 {

// Has the console show the program's UTF-8 output as such (SetConsoleOutputCP(CP_UTF8)), so
// that the German texts show right; without a console (output to a pipe or a file) the bytes
// go out as they are in any case.
void use_utf8_console();

}  // namespace vl::win32
