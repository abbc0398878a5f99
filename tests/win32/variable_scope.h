#pragma once
// A variable of the C runtime's environment (where the program reads it) for the life of the
// object, put back after; an empty value removes it.

#include <stdlib.h>

#include <optional>
#include <string>

namespace vl::win32 {

class VariableScope {
  public:
    VariableScope(const wchar_t* name, const std::wstring& value) : name_(name) {
        if (const wchar_t* before = _wgetenv(name)) {
            before_ = before;
        }
        set(value);
    }
    ~VariableScope() { set(before_.value_or(L"")); }
    VariableScope(const VariableScope&) = delete;
    VariableScope& operator=(const VariableScope&) = delete;

    void set(const std::wstring& value) const { _wputenv_s(name_, value.c_str()); }

  private:
    const wchar_t* name_;
    std::optional<std::wstring> before_;
};

}  // namespace vl::win32
