/*
 * Creates a uniquely named directory and deletes its tree on destruction.
 */
#include "fuzz/scratch_directory.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_check.h"

namespace vl::fuzz {

ScratchDirectory::ScratchDirectory(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "_XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    require(mkdtemp(name.data()) != nullptr, "a scratch directory can be made", pattern);
    path_ = name.data();
}

ScratchDirectory::~ScratchDirectory() {
    // Receives a removal failure, which would otherwise throw from the destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

}  // namespace vl::fuzz
