#pragma once
// A fresh folder under the user's temporary folder for one test, removed with its contents.

#include <windows.h>

#include <filesystem>
#include <string>

#include "win32/wide_text.h"

namespace vl::win32 {

class TempFolder {
  public:
    TempFolder() {
        wchar_t base[MAX_PATH + 1];
        const DWORD length = GetTempPathW(MAX_PATH + 1, base);
        for (unsigned n = GetTickCount(); length > 0 && path_.empty(); ++n) {
            const std::wstring candidate = std::wstring(base) + L"vltest-" + std::to_wstring(n);
            if (CreateDirectoryW(candidate.c_str(), nullptr)) {
                path_ = to_utf8(candidate);
            } else if (GetLastError() != ERROR_ALREADY_EXISTS) {
                break;
            }
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) {
            std::filesystem::remove_all(std::filesystem::path(to_wide(path_)), ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // "C:\users\...\Temp\vltest-123", in UTF-8 as every path of the program, whatever the
    // user's name is.
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

  private:
    std::string path_;
};

}  // namespace vl::win32
