#pragma once
// A test's own language environment: XDG_CONFIG_HOME names a fresh temporary directory (so the
// settings file of the user running the tests plays no part) and VLSETUP_LANG is unset; both
// are put back, and the directory removed, at the end. For every test that starts a front end
// or asks for the language at the start.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace vl::test {

class LanguageEnvironment {
  public:
    LanguageEnvironment()
        : config_before_(saved("XDG_CONFIG_HOME")),
          lang_before_(saved("VLSETUP_LANG")),
          home_before_(saved("HOME")) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vl_language_test_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary directory";
            return;
        }
        root_ = pattern;
        config_ = root_ / "config";
        ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        ::unsetenv("VLSETUP_LANG");
    }
    ~LanguageEnvironment() {
        restore("XDG_CONFIG_HOME", config_before_);
        restore("VLSETUP_LANG", lang_before_);
        restore("HOME", home_before_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    LanguageEnvironment(const LanguageEnvironment&) = delete;
    LanguageEnvironment& operator=(const LanguageEnvironment&) = delete;

    // A directory beside the configuration directory, for links to point into.
    const std::filesystem::path& root() const { return root_; }
    // What XDG_CONFIG_HOME names; it does not exist until a test or a save makes it.
    const std::filesystem::path& config() const { return config_; }
    std::filesystem::path settings_file() const { return config_ / "vlsetup" / "settings"; }

    // Writes the bytes as the settings file, making its directories.
    void put_settings(const std::string& bytes) const {
        std::filesystem::create_directories(settings_file().parent_path());
        std::ofstream(settings_file(), std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string settings() const {
        std::ifstream in(settings_file(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void set_variable(const std::optional<std::string>& value) {
        value ? ::setenv("VLSETUP_LANG", value->c_str(), 1) : ::unsetenv("VLSETUP_LANG");
    }

  private:
    static std::optional<std::string> saved(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }

    std::optional<std::string> config_before_;
    std::optional<std::string> lang_before_;
    std::optional<std::string> home_before_;
    std::filesystem::path root_;
    std::filesystem::path config_;
};

}  // namespace vl::test
