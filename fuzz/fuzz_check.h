#pragma once
// The one way a fuzz target reports a broken promise: it names the promise, prints the detail
// and aborts, so that libFuzzer keeps the input that did it as a crash artifact.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vl::fuzz {

inline void require(bool holds, const char* promise, const std::string& detail = {}) {
    if (holds) {
        return;
    }
    std::fprintf(stderr, "broken promise: %s\n", promise);
    if (!detail.empty()) {
        std::fprintf(stderr, "  %s\n", detail.c_str());
    }
    std::abort();
}

}  // namespace vl::fuzz
