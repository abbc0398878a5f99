// The whole program in English over the simulated controller shows no German: the main window
// at the start and after each step, every dialog and box its menus and buttons open (each dialog
// with its own commands tried), and the boxes a failed Read shows. Also saves a picture of the
// main window in English after a Read (in the build tree; `make screenshot` puts it into docs/
// for the README).

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/shell.h"
#include "core/program_state.h"
#include "gui/qt_desktop.h"
#include "gui/qt_dialog_window.h"
#include "posix/port_inventory.h"
#include "resources/ids.h"
#include "resources/texts.h"
#include "sim/simulator.h"
#include "tests/gui/fresh_start_directory.h"
#include "tests/gui/german_texts.h"
#include "tests/posix/device_fixtures.h"
#include "vlupd/update_writer.h"

namespace vl::gui {
namespace {

using vl::gui::testing::FreshStartDirectory;
using vl::gui::testing::german_in;

class ModalReader {
  public:
    ModalReader() {
        QObject::connect(&poll_, &QTimer::timeout, [this] { read_modal(); });
        poll_.start(5);
    }

    // The step the windows that open now belong to, with the clicks to give in its dialog and
    // whether its boxes are answered by their default button (else by their escape button).
    void begin_step(const QString& step, std::vector<int> clicks, bool accept) {
        step_ = step;
        clicks_ = std::move(clicks);
        accept_ = accept;
    }
    void set_main_window(QWidget* window) { main_window_ = window; }

    QStringList german;
    QStringList opened;  // "step: title" of every window and box read

  private:
    void read_modal() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == main_window_ || handled_.contains(modal)) {
            return;
        }
        handled_.insert(modal);
        QObject::connect(modal, &QObject::destroyed, [this, modal] { handled_.remove(modal); });
        const QString scene = step_ + " / " + modal->windowTitle();
        opened << scene;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            german += german_in(box, scene);
            QAbstractButton* answer = accept_ ? box->defaultButton() : box->escapeButton();
            answer->click();
        } else if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
            german += german_in(chooser, scene);
            chooser->reject();
        } else if (auto* dialog = qobject_cast<QtDialogWindow*>(modal)) {
            // The clicks run commands that may open boxes of their own: they run from the
            // dialog's event loop, where this reader reads those boxes too.
            QTimer::singleShot(0, dialog, [this, dialog, scene] {
                for (int command : clicks_) {
                    if (QWidget* control = dialog->item_widget(command)) {
                        QTest::mouseClick(control, Qt::LeftButton, {},
                                          QPoint(6, control->height() / 2));
                    }
                }
                german += german_in(dialog, scene);
                dialog->reject();
            });
        } else {
            ADD_FAILURE() << "an unknown window: " << scene.toStdString();
            modal->close();
        }
    }

    QTimer poll_;
    QSet<QWidget*> handled_;
    QPointer<QWidget> main_window_;
    QString step_;
    std::vector<int> clicks_;
    bool accept_ = false;
};

// Qt's choosers, except that an update file is chosen where the scene has one; and a look at
// the windows while a long command (the update) lets their events through.
class ChoosingDesktop : public QtDesktop {
  public:
    std::optional<std::string> choose_file(DialogWindow* owner, const FileChoice& choice) override {
        return update_file ? update_file : QtDesktop::choose_file(owner, choice);
    }
    void dispatch_pending_events() override {
        QtDesktop::dispatch_pending_events();
        if (while_dispatching) {
            while_dispatching();
        }
    }

    std::optional<std::string> update_file;
    std::function<void()> while_dispatching;
};

// An update file for the simulated controller that takes about two seconds over the UART link.
std::string write_update_file() {
    std::vector<pack::LoadByte> bytes;
    for (int i = 0; i < 640; ++i) {
        bytes.push_back({static_cast<uint16_t>(0x40 + i), static_cast<uint8_t>(i)});
    }
    QFile file(QStringLiteral("V1011-1012.upd"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(pack::plain_update_text(bytes)));
    return QFileInfo(file).absoluteFilePath().toStdString();
}

// One step through the main window: a menu command or a button, what it is expected to open,
// and the clicks to give in the dialog it opens.
struct Step {
    const char* name;
    int command;
    bool menu;
    bool opens;  // a dialog, box or chooser opens
    std::vector<int> clicks{};
    bool accept = false;          // its boxes answered by their default button
    const char* photo = nullptr;  // the main window after it saved as this picture
};

struct Scene {
    const char* name;
    std::function<void(sim::SimOptions&)> fault;
    std::vector<Step> steps;
    bool update_file = false;  // the open chooser returns an update file
};

void PrintTo(const Scene& scene, std::ostream* out) {
    *out << scene.name;
}

// The main window's menus and buttons after a Read, each dialog with its own commands tried; a
// whole update; and the failures of a Read.
std::vector<Scene> scenes() {
    return {
        {"EveryWindowAfterARead",
         [](sim::SimOptions&) {},
         {
             {"Lock Funktions before a Read", ids::kMenuLockFunctions, true, true},
             {"Read", ids::kReadButton, false, false, {}, false, "screenshot-main-en.png"},
             {"Write", ids::kWriteButton, false, false},
             {"Lock Funktions",
              ids::kMenuLockFunctions,
              true,
              true,
              {ids::kLockRead, ids::kLockTestProgram, ids::kLockWrite}},
             {"Controller Info", ids::kMenuProcessorInfo, true, true},
             {"Setting Up",
              ids::kGovernorSettingsButton,
              false,
              true,
              {ids::kGovernorRead, ids::kCalculateButton, ids::kSaveMotorValuesButton,
               ids::kGovernorWrite}},
             {"Rev Counter",
              ids::kMenuSpeedMeasurement,
              true,
              true,
              {ids::kReleaseMotorButton, ids::kSaveSpeedLogButton}},
             {"Read again", ids::kReadButton, false, false},
             {"Kept Parameter Sets",
              ids::kMenuKeptSets,
              true,
              true,
              {ids::kKeptCompareButton, ids::kKeptLoadButton}},
             {"Assign Ports", ids::kMenuAssignPorts, true, true},
             {"Save Parameter Set", ids::kMenuSaveParamSet, true, true},
             {"Load Parameter Set", ids::kMenuLoadParamSet, true, true},
             {"Open Update File", ids::kMenuUpdate, true, true},
             {"About", ids::kMenuAbout, true, true},
             // The choice is tried but not kept: the dialog ends with Cancel.
             {"Sprache / Language", ids::kMenuLanguage, true, true, {ids::kLanguageGerman}},
         }},
        {"AnUpdate",
         [](sim::SimOptions& options) { options.wiring = sim::Wiring::UartLink; },
         {{"Read", ids::kReadButton, false, false},
          {"Open Update File", ids::kMenuUpdate, true, true, {}, true}},
         true},
        {"NoAdapter",
         [](sim::SimOptions& options) { options.adapter_present = false; },
         {{"Read", ids::kReadButton, false, true}}},
        {"PortNotOpenable",
         [](sim::SimOptions& options) { options.port_openable = false; },
         {{"Read", ids::kReadButton, false, true}}},
    };
}

class EnglishProgram : public ::testing::TestWithParam<Scene> {};

TEST_P(EnglishProgram, ShowsNoGermanInTheMainWindowNorInWhatItOpens) {
    const Scene& scene = GetParam();
    LanguageScope english(Language::English);
    FreshStartDirectory start_directory;
    sim::SimOptions options;
    scene.fault(options);
    sim::Simulator simulator(options);
    ChoosingDesktop desktop;
    if (scene.update_file) {
        desktop.update_file = write_update_file();
    }
    ProgramState state(simulator.serial(), simulator.clock(), desktop);
    state.sets_directory = (QDir::currentPath() + QStringLiteral("/sets")).toStdString();
    const test::DeviceTree devices;  // an adapter to show in the port assignment
    posix::PosixPortInventory inventory(QDir::currentPath().toStdString(), devices.paths);
    state.port_inventory = &inventory;

    ModalReader reader;
    QStringList german;
    bool acted = false;
    bool read_during_the_update = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<QtDialogWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        acted = true;
        reader.set_main_window(window);
        desktop.while_dispatching = [&german, &read_during_the_update, window] {
            if (!read_during_the_update && window->progress_bar()->isVisible()) {
                german += german_in(window, QStringLiteral("main window during the update"));
                read_during_the_update = true;
            }
        };
        german += german_in(window, QStringLiteral("main window at the start"));
        for (const Step& step : scene.steps) {
            SCOPED_TRACE(step.name);
            const qsizetype opened_before = reader.opened.size();
            reader.begin_step(step.name, step.clicks, step.accept);
            if (step.menu) {
                QAction* action = window->menu_action(step.command);
                ASSERT_NE(action, nullptr);
                action->trigger();
            } else {
                QWidget* button = window->item_widget(step.command);
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
            }
            EXPECT_EQ(reader.opened.size() > opened_before, step.opens)
                << reader.opened.join('\n').toStdString();
            german += german_in(window, QStringLiteral("main window after ") + step.name);
            if (step.photo != nullptr) {
                ASSERT_TRUE(QDir().mkpath(VL_SCREENSHOT_DIR));
                EXPECT_TRUE(window->grab().save(QStringLiteral(VL_SCREENSHOT_DIR "/") +
                                                QLatin1String(step.photo)));
            }
        }
        window->reject();
    });
    EXPECT_EQ(start_program(state), 0);
    EXPECT_TRUE(acted);
    EXPECT_EQ(read_during_the_update, scene.update_file);
    german += reader.german;
    german.removeDuplicates();
    EXPECT_TRUE(german.isEmpty()) << german.join('\n').toStdString() << "\n\nwindows read:\n"
                                  << reader.opened.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scenes, EnglishProgram, ::testing::ValuesIn(scenes()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vl::gui
