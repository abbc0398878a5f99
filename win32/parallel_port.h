#pragma once
// Whether the old parallel-port access could be had: the port driver library "DLPORTIO.dll"
// in the system directory. The library is never loaded: loading it by its bare name would run
// whatever DLL of that name lies in the start directory, and its presence is all the program
// asks about (it decides the default port text of a new settings file).

#include <string>

namespace vl::win32 {

inline constexpr const char* kParallelPortDriver = "DLPORTIO.dll";

// True when system_directory (by default GetSystemDirectoryW's) holds the library as a file.
bool parallel_port_driver_present(const std::string& system_directory = {});

std::string system_directory();

}  // namespace vl::win32
