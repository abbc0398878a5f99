// vlupd: makes update files for Varlo-Tork4 Setup from Intel HEX, and checks them.

#include <iostream>
#include <string>
#include <vector>

#include "platform/program_arguments.h"
#include "vlupd/vlupd.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args = vl::program_arguments(argc, argv);
    return vl::pack::run_vlupd(args, std::cout, std::cerr, vl::language_at_start);
}
