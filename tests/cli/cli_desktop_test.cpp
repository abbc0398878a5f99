// The command line's boxes: one line each on the error output, a question answered by --yes not
// shown, one colon after a caption, and colour only where the front end asks for it.

#include "cli/cli_desktop.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"

namespace vl::cli {
namespace {

TEST(CliDesktop, EachBoxIsOneLineAsTheCommandLineAnswersIt) {
    struct Case {
        const char* caption;
        const char* text;
        MessageButtons buttons;
        bool confirmed;
        bool colour;
        std::string line;  // what the error output shows
        MessageResult answer;
    };
    const Case cases[] = {
        {"Error", "COM-Init-Error!", MessageButtons::Ok, false, false, "Error: COM-Init-Error!\n",
         MessageResult::Ok},
        {"ERROR:", "wrong file!", MessageButtons::Ok, false, false, "ERROR: wrong file!\n",
         MessageResult::Ok},
        {"", "file error 6!", MessageButtons::Ok, false, false, "file error 6!\n",
         MessageResult::Ok},
        {"Warning!", "Update starten?", MessageButtons::OkCancel, false, false,
         "Warning!: Update starten?\n", MessageResult::Cancel},
        {"Warning!", "Update starten?", MessageButtons::OkCancel, true, false, "",
         MessageResult::Ok},
        {"Error!", "Softanlauf 1 - 50!", MessageButtons::Ok, false, true,
         "\x1b[31mError!: Softanlauf 1 - 50!\x1b[0m\n", MessageResult::Ok},
        {"", "file error 6!", MessageButtons::Ok, false, true, "\x1b[31mfile error 6!\x1b[0m\n",
         MessageResult::Ok},
        {"Warning!", "Update starten?", MessageButtons::OkCancel, false, true,
         "\x1b[33mWarning!: Update starten?\x1b[0m\n", MessageResult::Cancel},
        {"Info:", "Vendor Code: 1E", MessageButtons::Ok, false, true, "Info: Vendor Code: 1E\n",
         MessageResult::Ok},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        CliDesktop desktop(err);
        desktop.set_confirmed(c.confirmed);
        desktop.set_colour(c.colour);
        EXPECT_EQ(desktop.message_box(nullptr, c.text, c.caption, c.buttons), c.answer) << c.text;
        EXPECT_EQ(err.str(), c.line) << c.caption << " " << c.text;
        // Shown or not, the box is recorded for the command's status.
        EXPECT_EQ(desktop.messages().size(), 1u);
    }
}

TEST(CliDesktop, ColourOnlyOnATerminalWithoutNoColor) {
    EXPECT_TRUE(colour_wanted(true, nullptr));
    EXPECT_TRUE(colour_wanted(true, ""));
    EXPECT_FALSE(colour_wanted(true, "1"));
    EXPECT_FALSE(colour_wanted(false, nullptr));
    EXPECT_FALSE(colour_wanted(false, ""));
}

}  // namespace
}  // namespace vl::cli
