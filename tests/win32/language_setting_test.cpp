// The language choice on Windows: the settings file is kept under %APPDATA%\vlsetup, also where
// the user's folder has a name that is not ASCII, replaced whole when the choice changes, and
// read at the next start; VLSETUP_LANG speaks before it and --lang before both.

#include "app/language_setting.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "tests/win32/temp_folder.h"
#include "tests/win32/variable_scope.h"
#include "win32/wide_text.h"

namespace vl::win32 {
namespace {

bool is_file(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(to_wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

TEST(Win32LanguageSetting, TheChoiceIsKeptUnderAppDataAndSpeaksAtTheNextStart) {
    const TempFolder temp;
    const std::string app_data = temp / "J\xC3\xBCrgen";  // "Jürgen"
    const VariableScope app_data_variable(L"APPDATA", to_wide(app_data));
    const VariableScope language_variable(L"VLSETUP_LANG", L"");  // empty: removed

    const std::string path = language_settings_path();
    ASSERT_TRUE(path.starts_with(app_data)) << path;
    EXPECT_EQ(language_at_start(std::nullopt).language, Language::German);  // no choice yet
    std::string why;
    ASSERT_TRUE(save_language(Language::English, why)) << why;
    EXPECT_TRUE(is_file(path)) << path;

    struct Case {
        std::optional<std::string> flag;
        std::wstring variable;
        Language language;
    };
    const Case cases[] = {
        {std::nullopt, L"", Language::English},  // the saved choice
        {std::nullopt, L"de", Language::German},
        {"de", L"", Language::German},
        {"en", L"de", Language::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag.value_or("no flag") + " " + to_utf8(c.variable));
        language_variable.set(c.variable);
        const LanguageStart start = language_at_start(c.flag);
        EXPECT_EQ(start.language, c.language);
        EXPECT_TRUE(start.refusal.empty()) << start.refusal;
        EXPECT_TRUE(start.notes.empty()) << start.notes.front();
    }

    // Changed again, the file is replaced: the next start speaks German.
    language_variable.set(L"");
    ASSERT_TRUE(save_language(Language::German, why)) << why;
    EXPECT_EQ(language_at_start(std::nullopt).language, Language::German);
}

}  // namespace
}  // namespace vl::win32
