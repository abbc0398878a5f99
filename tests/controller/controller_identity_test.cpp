// The version word rules and the version text, as tables of cases.

#include "controller/controller_identity.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

// Passes a table of version words through five checks that judge a word independently, then pins
// the text built from three version bytes and the message for each identity result listed. The
// feature checks also answer true for a word that was not read, so a true answer means something
// only after values_read has agreed.
TEST(VersionWord, RulesTheCommandsApply) {
    struct Case {
        int word;
        bool read;
        bool accepted_family;
        bool reduced;
        bool lock_functions;
        bool governor_pi;
    };
    // The lock column cannot come from one threshold on the whole word: 0x1002 gives false, yet
    // the smaller 0x0005 gives true. The governor column cannot come from the low byte alone:
    // 0x0005 gives false and 0x3005 true.
    const Case cases[] = {
        {kVersionNotRead, false, false, false, true, true},  // callers test values_read first
        {0xFFFF, false, false, false, true, true},
        {40000, true, false, false, true, true},  // 0x9C40: read, but no family of ours
        {0x1002, true, true, false, false, false},
        {0x1003, true, true, false, true, false},
        {0x1010, true, true, false, true, false},
        {0x1011, true, true, false, true, true},
        {0x3005, true, true, true, true, true},
        {0x2105, true, false, false, true, true},
        {0x0005, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        // A failure shows the word in decimal, so 0x1002 appears as 4098.
        SCOPED_TRACE(c.word);
        EXPECT_EQ(values_read(c.word), c.read);
        EXPECT_EQ(family_accepted(c.word), c.accepted_family);
        EXPECT_EQ(is_reduced_family(c.word), c.reduced);
        EXPECT_EQ(lock_functions_available(c.word), c.lock_functions);
        EXPECT_EQ(governor_pi_available(c.word), c.governor_pi);
    }
}

TEST(VersionText, TwoUpperCaseHexDigitsEach) {
    EXPECT_EQ(version_text(0x10, 0x11, 0x1F), "V 10.11-1F");
    EXPECT_EQ(version_text(0x30, 0x05, 0x01), "V 30.05-01");
    EXPECT_EQ(version_text(0xAB, 0x0C, 0xFE), "V AB.0C-FE");
}

TEST(IdentityRefusals, EachHasItsMessage) {
    EXPECT_EQ(identity_refusal_text(IdentityCheck::Accepted), "");
    EXPECT_EQ(identity_refusal_text(IdentityCheck::NotSetUp),
              "Erst nach Setup mit Fernsteuerung verfügbar!");
    EXPECT_EQ(identity_refusal_text(IdentityCheck::Incompatible),
              "Bitte kompatibles Setup-Programm downloaden!");
    EXPECT_EQ(identity_refusal_text(IdentityCheck::Outdated),
              "Bitte aktuelles Setup-Programm downloaden!");
}

}  // namespace
}  // namespace vl
