#pragma once
// A fresh temporary directory for each test, used as the start directory (the current directory
// stays where it is: the program finds its files by the start directory alone), with helpers to
// put and read the settings file byte for byte.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vl::test {

class TempStartDirectory {
  public:
    TempStartDirectory() {
        previous_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vl_app_test_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary directory";
            return;
        }
        path_ = pattern;
    }
    // A test that left for another directory comes back before the directory goes.
    ~TempStartDirectory() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempStartDirectory(const TempStartDirectory&) = delete;
    TempStartDirectory& operator=(const TempStartDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

    void write_file(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string read_file(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// A settings file as the program leaves it: port text, an untouched gap, the motor values.
inline std::string settings_bytes(const std::string& port, const std::string& pole,
                                  const std::string& ratio) {
    std::string bytes = port;
    bytes.resize(256, '\0');
    return bytes + pole + std::string("\0\0", 2) + ratio;
}

}  // namespace vl::test
