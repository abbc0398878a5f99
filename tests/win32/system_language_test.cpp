// The system's text of a failure on a Windows whose user speaks German (CTest starts this test
// with a German locale, which Wine takes as the user's language): a German run keeps the
// system's own language, as the program always has; an English run asks for the English text.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "resources/texts.h"
#include "tests/support/german_text.h"
#include "win32/system_error.h"

namespace vl::win32 {
namespace {

TEST(Win32SystemLanguage, TheSystemsTextOfAFailureIsEnglishInAnEnglishRun) {
    ASSERT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_GERMAN)
        << "the test runs on a German system";
    for (const DWORD code : {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION}) {
        const std::string german = system_message(code);
        std::string english;
        {
            LanguageScope scope(Language::English);
            english = system_message(code);
        }
        const std::string number = " (Windows error " + std::to_string(code) + ")";
        EXPECT_TRUE(german.ends_with(number)) << german;
        EXPECT_TRUE(english.ends_with(number)) << english;
        EXPECT_NE(english, german);
        EXPECT_EQ(test::german_in(english), "") << english;
    }
}

}  // namespace
}  // namespace vl::win32
