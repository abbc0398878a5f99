#pragma once
// A flow run once in German and once in English: what the user was shown speaks German in the
// first run and no German in the second, with as many boxes and other texts, the same facts
// (files, versions, ports, devices) in both and the English texts the flow calls for.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "headless/scripted_desktop.h"
#include "resources/texts.h"
#include "tests/support/german_text.h"

namespace vl::test {

// What one run of a flow showed: one line a box ("caption: text | detail"), then every other
// text the user saw.
struct Shown {
    std::vector<std::string> boxes;
    std::vector<std::string> other;
    std::string all() const {
        std::string text;
        for (const auto& part : {boxes, other}) {
            for (const std::string& line : part) {
                text += line + "\n";
            }
        }
        return text;
    }
};

inline void note_boxes(const headless::ScriptedDesktop& desktop, Shown& shown) {
    for (const auto& box : desktop.messages()) {
        shown.boxes.push_back(box.caption + ": " + box.text + " | " + box.detail);
    }
}

struct LanguageFlow {
    const char* name;
    std::function<Shown()> run;
    std::vector<std::string> facts;         // shown in both languages
    std::vector<std::string> english = {};  // shown in English
};

inline void expect_german_then_english(const LanguageFlow& flow) {
    SCOPED_TRACE(flow.name);
    const Shown german = flow.run();
    Shown english;
    {
        LanguageScope scope(Language::English);
        english = flow.run();
    }
    EXPECT_NE(german_in(german.all()), "") << german.all();
    EXPECT_EQ(german_in(english.all()), "") << english.all();
    EXPECT_EQ(english.boxes.size(), german.boxes.size()) << english.all();
    EXPECT_EQ(english.other.size(), german.other.size()) << english.all();
    for (const std::string& fact : flow.facts) {
        EXPECT_NE(german.all().find(fact), std::string::npos) << fact << "\n" << german.all();
        EXPECT_NE(english.all().find(fact), std::string::npos) << fact << "\n" << english.all();
    }
    for (const std::string& text : flow.english) {
        EXPECT_NE(english.all().find(text), std::string::npos) << text << "\n" << english.all();
    }
}

}  // namespace vl::test
