#pragma once
// A fresh temporary directory for update files, removed with its contents at the end of a test.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vl::test {

class UpdateDirectory {
  public:
    UpdateDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vl_update_test_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary directory";
            return;
        }
        path_ = pattern;
    }
    ~UpdateDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    UpdateDirectory(const UpdateDirectory&) = delete;
    UpdateDirectory& operator=(const UpdateDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes the bytes into the named file and returns its full path.
    std::string put(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path file = path_ / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
        return file.string();
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::filesystem::path path_;
};

}  // namespace vl::test
