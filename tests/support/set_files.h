#pragma once
// Files read back whole: what a command saved or kept, and a saved text taken as the set it must
// be.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "params/param_set.h"

namespace vl::test {

inline std::string file_text(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The set text holds; a text that is no set fails the test and gives an empty set.
inline ParamSet parsed_set(const std::string& text) {
    auto parsed = parse_param_set(text);
    EXPECT_TRUE(std::holds_alternative<ParamSet>(parsed)) << text;
    return std::holds_alternative<ParamSet>(parsed) ? std::get<ParamSet>(parsed) : ParamSet{};
}

}  // namespace vl::test
