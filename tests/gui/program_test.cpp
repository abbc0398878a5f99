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
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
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
#include "tests/gui/fresh_start_directory.h"
#include "tests/posix/device_fixtures.h"
#include "vlupd/update_writer.h"

namespace vl::gui {
namespace {

using vl::gui::testing::FreshStartDirectory;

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

// Saves what a window shows now as a picture in the build tree.
bool photograph(QWidget* widget, const char* name) {
    return QDir().mkpath(VL_SCREENSHOT_DIR) &&
           widget->grab().save(QStringLiteral(VL_SCREENSHOT_DIR "/") + QLatin1String(name));
}

// A desktop whose open chooser returns one file and whose event dispatch notes the window's
// progress bar while the update runs, photographing the window once it shows a percentage.
class UpdatingDesktop : public QtDesktop {
  public:
    std::optional<std::string> choose_file(DialogWindow*, const FileChoice&) override {
        return file;
    }
    void dispatch_pending_events() override {
        QtDesktop::dispatch_pending_events();
        auto* window = qobject_cast<QtDialogWindow*>(QApplication::activeModalWidget());
        QProgressBar* bar = window != nullptr ? window->progress_bar() : nullptr;
        if (bar == nullptr || !bar->isVisible()) {
            return;
        }
        values.push_back(bar->value());
        if (!photographed && bar->value() >= 40) {
            photographed = photograph(window, "screenshot-update-progress.png");
        }
    }

    std::string file;
    std::vector<int> values;
    bool photographed = false;
};

// The update through the real windows: the question with its detail under "Update starten?",
// then the progress bar beside the StatusField from the first percentage to the end, which it
// shows full. Photographs the question and the window during the update.
TEST(ProgramUpdate, AsksWithTheDetailAndShowsTheProgressInItsBar) {
    FreshStartDirectory start_directory;
    std::vector<pack::LoadByte> bytes;
    for (int i = 0; i < 640; ++i) {  // about two seconds over the UART link
        bytes.push_back({static_cast<uint16_t>(0x40 + i), static_cast<uint8_t>(i)});
    }
    QFile file(QStringLiteral("V1011-1012.upd"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(pack::plain_update_text(bytes)));
    file.close();
    sim::SimOptions options;
    options.wiring = sim::Wiring::UartLink;
    sim::Simulator simulator(options);
    UpdatingDesktop desktop;
    desktop.file = QFileInfo(file).absoluteFilePath().toStdString();
    ProgramState state(simulator.serial(), simulator.clock(), desktop);

    QString question;
    QString detail;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        question = box->text();
        detail = box->informativeText();
        EXPECT_TRUE(photograph(box, "screenshot-update-question.png"));
        box->button(QMessageBox::Ok) != nullptr ? box->button(QMessageBox::Ok)->click()
                                                : box->buttons().front()->click();
    });
    answerer.start(10);
    int final_value = -1;
    bool bar_shown_after = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<QtDialogWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        window->menu_action(ids::kMenuCom1)->trigger();
        click(window->item_widget(ids::kReadButton));
        window->menu_action(ids::kMenuUpdate)->trigger();
        final_value = window->progress_bar()->value();
        bar_shown_after = window->progress_bar()->isVisible();
        click(window->item_widget(ids::kCancel));
    });
    EXPECT_EQ(start_program(state), 0);
    EXPECT_EQ(question, "Update starten?");
    EXPECT_TRUE(detail.startsWith(QStringLiteral("Datei: V1011-1012.upd\n")))
        << detail.toStdString();
    EXPECT_TRUE(detail.endsWith(QStringLiteral(
        "Während des Updates den Adapter nicht abziehen und den Regler nicht abschalten.")));
    ASSERT_FALSE(desktop.values.empty());
    EXPECT_TRUE(std::is_sorted(desktop.values.begin(), desktop.values.end()));
    EXPECT_TRUE(desktop.photographed);
    EXPECT_EQ(final_value, 100);
    EXPECT_TRUE(bar_shown_after);
}

// The kept sets in the real windows: two Reads of a controller that changed between them, a
// value typed into the form, and the dialog showing the sets and one's differences.
// Photographs the dialog.
TEST(ProgramKeptSets, ListsTheSetsAndTheirDifferencesInTheDialog) {
    FreshStartDirectory start_directory;
    sim::Simulator simulator;
    QtDesktop desktop;
    ProgramState state(simulator.serial(), simulator.clock(), desktop);
    state.sets_directory = (QDir::currentPath() + QStringLiteral("/sets")).toStdString();

    QStringList entries;
    QString differences;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<QtDialogWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        window->menu_action(ids::kMenuCom1)->trigger();
        click(window->item_widget(ids::kReadButton));
        simulator.controller().set_cell(14, 33);  // control speed
        click(window->item_widget(ids::kReadButton));
        window->set_item_text(ids::kStartupPowerField, " 12");
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QtDialogWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* list = qobject_cast<QComboBox*>(dialog->item_widget(ids::kKeptSetList));
            ASSERT_NE(list, nullptr);
            for (int i = 0; i < list->count(); ++i) {
                entries << list->itemText(i);
            }
            list->setCurrentIndex(1);
            click(dialog->item_widget(ids::kKeptCompareButton));
            differences = QString::fromStdString(dialog->item_text(ids::kKeptSetDifferences));
            EXPECT_TRUE(photograph(dialog, "screenshot-kept-sets.png"));
            click(dialog->item_widget(ids::kCancel));
            click(window->item_widget(ids::kCancel));
        });
        window->menu_action(ids::kMenuKeptSets)->trigger();
    });
    EXPECT_EQ(start_program(state), 0);
    ASSERT_EQ(entries.size(), 2) << entries.join("\n").toStdString();
    EXPECT_TRUE(entries[0].endsWith(QStringLiteral("1 Unterschied"))) << entries[0].toStdString();
    EXPECT_TRUE(entries[1].endsWith(QStringLiteral("2 Unterschiede"))) << entries[1].toStdString();
    EXPECT_TRUE(differences.contains(QStringLiteral("control_speed: gesichert 20, im Formular 33")))
        << differences.toStdString();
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
        // The time limit turns a hang into a failure. Neither the user's language variable nor
        // a settings file of the machine's user may add a note to the line.
        const std::string command = std::string(
                                        "env -u DISPLAY -u WAYLAND_DISPLAY -u "
                                        "QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u VLSETUP_LANG "
                                        "XDG_CONFIG_HOME='") +
                                    start_directory.path() + "/no-config' " + c.environment +
                                    " timeout 30 '" VL_VLSETUP "' --simulate 2>&1";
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
