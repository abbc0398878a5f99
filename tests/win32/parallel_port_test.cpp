// The parallel-port driver is looked for as a file in the system folder, never loaded: a DLL of
// that name in the start folder counts for nothing.

#include "win32/parallel_port.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "tests/win32/temp_folder.h"

namespace vl::win32 {
namespace {

TEST(ParallelPortDriver, CountsOnlyAsAFileInTheSystemFolder) {
    TempFolder system;
    TempFolder start;
    EXPECT_FALSE(parallel_port_driver_present(system.path()));
    // Planted where a bare-name load would find it first: no effect.
    ASSERT_TRUE(replace_file(start / kParallelPortDriver, "MZ").ok());
    EXPECT_FALSE(parallel_port_driver_present(system.path()));
    ASSERT_TRUE(make_private_directory(system / kParallelPortDriver).ok());
    EXPECT_FALSE(parallel_port_driver_present(system.path())) << "a folder is no library";
    TempFolder other_system;
    ASSERT_TRUE(replace_file(other_system / kParallelPortDriver, "MZ").ok());
    EXPECT_TRUE(parallel_port_driver_present(other_system.path()));
    EXPECT_FALSE(system_directory().empty());
}

}  // namespace
}  // namespace vl::win32
