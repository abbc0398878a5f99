// The whole program through the real Qt windows: the main window opens over the simulated
// controller, "Lesen" fills the form, "Schreiben" stores a changed value, "Ende" ends it. Also
// saves a screenshot of the main window as a Read leaves it (in the build tree; `make
// screenshot` puts it into docs/ for the README).

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/shell.h"
#include "core/program_state.h"
#include "gui/program_icon.h"
#include "gui/qt_desktop.h"
#include "gui/qt_dialog_window.h"
#include "posix/port_inventory.h"
#include "resources/ids.h"
#include "sim/simulator.h"
#include "tests/posix/device_fixtures.h"

namespace vl::gui {
namespace {

// Runs the test in a fresh start directory, so the settings file starts new and stays out of
// the build tree.
class FreshStartDirectory {
  public:
    FreshStartDirectory() {
        char pattern[] = "/tmp/vlsetup-gui-XXXXXX";
        path_ = mkdtemp(pattern);
        previous_ = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(path_));
    }
    ~FreshStartDirectory() {
        QDir::setCurrent(previous_);
        QDir(QString::fromStdString(path_)).removeRecursively();
    }

  private:
    std::string path_;
    QString previous_;
};

void click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
}

// Virtual time, and real time as `vlsetup --simulate` runs it.
class Program : public ::testing::TestWithParam<bool> {};

TEST_P(Program, ReadsAndWritesTheSimulatedControllerThroughTheMainWindow) {
    const bool real_time = GetParam();
    FreshStartDirectory start_directory;
    sim::SimOptions options;
    options.real_time = real_time;
    options.record_trace = !real_time;
    sim::Simulator simulator(options);
    QtDesktop desktop;
    ProgramState state(simulator.serial(), simulator.clock(), desktop);

    // Any message box would stop the run: note it and close it.
    QStringList boxes;
    QTimer box_closer;
    QObject::connect(&box_closer, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->windowTitle() + ": " + box->text();
            box->done(0);
        }
    });
    box_closer.start(10);

    bool acted = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<QtDialogWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        acted = true;
        EXPECT_EQ(window->windowTitle(), "Varlo - Tork4  Setup ");
        EXPECT_TRUE(window->is_menu_checked(ids::kMenuCom1 + 1));  // a new settings file: COM2
        EXPECT_EQ(window->list_entry_count(ids::kTimingList), 6);
        EXPECT_FALSE(window->is_enabled(ids::kWriteButton));

        click(window->item_widget(ids::kReadButton));
        EXPECT_TRUE(window->is_enabled(ids::kWriteButton));
        EXPECT_FALSE(window->item_text(ids::kVersionField).empty());
        EXPECT_GE(window->list_selection(ids::kTimingList), 0);
        EXPECT_FALSE(window->is_enabled(ids::kStatusField));

        if (!real_time) {
            window->setWindowIcon(program_icon());
            ASSERT_TRUE(QDir().mkpath(VL_SCREENSHOT_DIR));
            EXPECT_TRUE(
                window->grab().save(QStringLiteral(VL_SCREENSHOT_DIR "/screenshot-main.png")));
        }
        // A changed full-speed pulse, typed with a decimal comma, reaches the controller.
        auto* full_speed = window->item_widget(ids::kFullSpeedField);
        ASSERT_NE(full_speed, nullptr);
        full_speed->setFocus();
        QTest::keySequence(full_speed, QKeySequence::SelectAll);
        QTest::keyClicks(full_speed, "1,95");
        click(window->item_widget(ids::kWriteButton));
        EXPECT_EQ(window->item_text(ids::kStatusField), "OK");
        // 1.95 ms is 3900 steps of 0.5 us: 0x0F3C, high byte at 9, low byte at 8.
        EXPECT_EQ(simulator.controller().cell(9), 0x0F);
        EXPECT_EQ(simulator.controller().cell(8), 0x3C);

        click(window->item_widget(ids::kCancel));
    });
    EXPECT_EQ(start_program(state), 0);
    EXPECT_TRUE(acted);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
    EXPECT_EQ(state.main_window, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Time, Program, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "RealTime" : "VirtualTime"; });

// The Port menu's assignment dialog in the real windows over a machine with two adapters: the
// FTDI adapter goes behind COM4 and the ports file says so. Also saves a screenshot of the
// dialog in the build tree.
TEST(ProgramPorts, AssignsAnAdapterToAComNameInThePortDialog) {
    FreshStartDirectory start_directory;
    const test::DeviceTree tree;
    posix::PosixPortInventory inventory(QDir::currentPath().toStdString(), tree.paths);
    sim::Simulator simulator;
    QtDesktop desktop;
    ProgramState state(simulator.serial(), simulator.clock(), desktop);
    state.port_inventory = &inventory;

    bool acted = false;
    QTimer::singleShot(0, [&] {
        auto* main_window = qobject_cast<QtDialogWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(main_window, nullptr);
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QtDialogWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            acted = true;
            EXPECT_EQ(dialog->windowTitle(), "Anschlüsse zuordnen");
            auto* adapters = qobject_cast<QComboBox*>(dialog->item_widget(ids::kAdapterList));
            auto* names = qobject_cast<QComboBox*>(dialog->item_widget(ids::kPortNameList));
            ASSERT_TRUE(adapters != nullptr && names != nullptr);
            ASSERT_EQ(adapters->count(), 2);
            adapters->setCurrentIndex(1);
            names->setCurrentIndex(3);
            click(dialog->item_widget(ids::kAssignButton));
            EXPECT_EQ(dialog->item_text(ids::kPortDeviceCom1 + 3),
                      tree.paths.serial_by_id + "/" + test::DeviceTree::kFtdi +
                          "  (FTDI FT232R USB UART, A1B2C3)");
            ASSERT_TRUE(QDir().mkpath(VL_SCREENSHOT_DIR));
            EXPECT_TRUE(
                dialog->grab().save(QStringLiteral(VL_SCREENSHOT_DIR "/screenshot-ports.png")));
            click(dialog->item_widget(ids::kCancel));
            click(main_window->item_widget(ids::kCancel));
        });
        QAction* assign = main_window->menu_action(ids::kMenuAssignPorts);
        ASSERT_NE(assign, nullptr);
        EXPECT_EQ(assign->text(), "Anschlüsse zuordnen...");
        assign->trigger();
    });
    EXPECT_EQ(start_program(state), 0);
    EXPECT_TRUE(acted);
    QFile ports(QStringLiteral("vlsetup.ports"));
    ASSERT_TRUE(ports.open(QIODevice::ReadOnly));
    EXPECT_EQ(ports.readAll().toStdString(),
              "COM4 " + tree.paths.serial_by_id + "/" + test::DeviceTree::kFtdi + "\n");
}

// Started where no screen can be reached, the program says why in one line and ends with exit
// code 1 instead of aborting in Qt.
TEST(ProgramStart, WithoutAReachableDisplayEndsWithOneLine) {
    struct Case {
        const char* environment;
        const char* line;
    };
    // No X server listens on display 7919.
    const Case cases[] = {
        {"", "(DISPLAY is not set)"},
        {"DISPLAY=:7919", "(cannot connect to DISPLAY=:7919)"},
        {"WAYLAND_DISPLAY=bogus", "(cannot connect to WAYLAND_DISPLAY=bogus; DISPLAY is not set)"},
        {"QT_QPA_PLATFORM=foo", "(the Qt platform QT_QPA_PLATFORM=foo cannot be started)"},
        {"QT_QPA_PLATFORM=xcb DISPLAY=:7919", "(cannot connect to DISPLAY=:7919)"},
    };
    FreshStartDirectory start_directory;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        // The time limit turns a hang into a failure.
        const std::string command = std::string(
                                        "env -u DISPLAY -u WAYLAND_DISPLAY -u "
                                        "QT_QPA_PLATFORM -u XDG_SESSION_TYPE ") +
                                    c.environment + " timeout 30 '" VL_VLSETUP "' --simulate 2>&1";
        FILE* out = popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string text;
        char buffer[256];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) {
            text.append(buffer, n);
        }
        const int status = pclose(out);
        ASSERT_TRUE(WIFEXITED(status)) << text;
        EXPECT_EQ(WEXITSTATUS(status), 1) << text;
        EXPECT_EQ(text, std::string("vlsetup: no display to show the window on ") + c.line + "\n");
        EXPECT_FALSE(QFile::exists(QStringLiteral("vlsetup.cfg")));  // nothing was started
    }
}

}  // namespace
}  // namespace vl::gui
