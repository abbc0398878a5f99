#pragma once
// A scratch directory under /tmp for the targets that need real files. It is made on first use
// and removed with everything in it when the process ends normally, so that long fuzz runs do
// not leave directories behind (a crash leaves it for inspection).

#include <filesystem>
#include <string>

namespace vl::fuzz {

class ScratchDirectory {
  public:
    // prefix: the start of the directory's name, e.g. "vl_fuzz_settings".
    explicit ScratchDirectory(const std::string& prefix);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace vl::fuzz
