// vlupd: makes update files for Varlo-Tork4 Setup from Intel HEX, and checks them.

#include <iostream>
#include <string>
#include <vector>

#include "vlupd/vlupd.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vl::pack::run_vlupd(args, std::cout, std::cerr, vl::language_at_start);
}
