// The plot of the measurement dialog on Qt Charts: the curves with the series' points, German
// axis titles, the newest values for a screen reader, colours from the palette (also a dark
// one); a whole run over the simulated motor drawn as it goes (and photographed for the README:
// the build tree's screenshots/screenshot-speed.png, copied to docs/ by `make screenshot`); and
// the save chooser.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QChart>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <cstdlib>
#include <string>

#include "gui/qt_desktop.h"
#include "gui/qt_dialog_window.h"
#include "gui/qt_plot_view.h"
#include "motor/speed_log.h"
#include "motor/speed_measurement.h"
#include "resources/ids.h"
#include "tests/controller/settings_fixture.h"
#include "tests/motor/motor_rig.h"

namespace vl::gui {
namespace {

QtPlotView* plot_view(const QtDialogWindow& window) {
    return qobject_cast<QtPlotView*>(window.item_widget(ids::kSpeedPlot));
}

QList<QPointF> points_of(const PlotCurve& curve) {
    QList<QPointF> points;
    for (const PlotPoint& point : curve.points) {
        points.append(QPointF(point.x, point.y));
    }
    return points;
}

QPalette dark_palette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    palette.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
    palette.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    palette.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    palette.setColor(QPalette::Highlight, QColor(0x40, 0xA0, 0xFF));
    palette.setColor(QPalette::Mid, QColor(0x50, 0x50, 0x50));
    palette.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    palette.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    palette.setColor(QPalette::Light, QColor(0x48, 0x48, 0x48));
    palette.setColor(QPalette::Midlight, QColor(0x3C, 0x3C, 0x3C));
    palette.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    return palette;
}

// A highlight of the palette that hardly differs from its background.
QPalette with_dim_highlight(QPalette palette) {
    const QColor base = palette.color(QPalette::Base);
    palette.setColor(QPalette::Highlight,
                     base.lightness() < 128 ? QColor(0x1D, 0x2B, 0x4A) : QColor(0xC8, 0xDC, 0xF0));
    return palette;
}

TEST(SpeedPlot, ShadedColoursStandOutAgainstEveryBackground) {
    for (const QColor& background : {QColor(Qt::white), QColor(Qt::black), QColor(0x10, 0x10, 0x10),
                                     QColor(0x80, 0x80, 0x80), QColor(0xF0, 0xF0, 0xE0)}) {
        for (const QColor& wanted : {background, QColor(Qt::black), QColor(Qt::white),
                                     QColor(0x1D, 0x2B, 0x4A), QColor(0x30, 0x8C, 0xC6)}) {
            const QColor shown = readable_colour(wanted, background);
            EXPECT_GE(contrast_ratio(shown, background), 3.0)
                << wanted.name().toStdString() << " on " << background.name().toStdString();
            if (contrast_ratio(wanted, background) >= 3.0) {
                EXPECT_EQ(shown, wanted);  // a colour that stands out stays as it is
            }
        }
    }
    EXPECT_NEAR(contrast_ratio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrast_ratio(Qt::red, Qt::red), 1.0, 1e-9);
}

TEST(SpeedPlot, DrawsTheSeriesWithGermanAxesThePaletteAndASummary) {
    QtDialogWindow window(ids::kSpeedDialog, nullptr);
    QtPlotView* view = plot_view(window);
    ASSERT_NE(view, nullptr);
    const SpeedLog log{{14, 4.0f},
                       {{2000, 100, {50, 3000, 428, 107}},
                        {4001, 150, {75, 4500, 642, 160}},
                        {6002, 150, {75, 4500, 642, 160}}}};
    const PlotData plot = speed_plot(log);
    window.set_plot(ids::kSpeedPlot, plot);

    ASSERT_EQ(view->curves().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(view->curves()[i]->points(), points_of(plot.curves[i]));
        EXPECT_EQ(view->curves()[i]->name().toStdString(), plot.curves[i].name);
    }
    EXPECT_EQ(view->x_axis()->titleText(), "Zeit, s");
    EXPECT_EQ(view->y_axis()->titleText(), "Drehzahl, U/min");
    // The axes start at zero and hold every point.
    EXPECT_EQ(view->x_axis()->min(), 0.0);
    EXPECT_GE(view->x_axis()->max(), 6.002);
    EXPECT_EQ(view->y_axis()->min(), 0.0);
    EXPECT_GT(view->y_axis()->max(), 642.0);
    // On the speed plot's round axes, as the Windows window draws them: up to 10 s in steps of
    // 2, up to 800 U/min (642 with headroom) in steps of 200.
    EXPECT_EQ(view->x_axis()->max(), 10.0);
    EXPECT_EQ(view->x_axis()->tickCount(), 6);
    EXPECT_EQ(view->y_axis()->max(), 800.0);
    EXPECT_EQ(view->y_axis()->tickCount(), 5);

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Chart);
    EXPECT_EQ(face->text(QAccessible::Name), "Drehzahlverlauf");
    EXPECT_EQ(face->text(QAccessible::Description),
              "Nach 6 s: Prop-Drehzahl 160 U/min, Motor-Drehzahl 642 U/min");

    // Every colour is the palette's, and follows when the palette changes; a curve colour that
    // would not stand out against the background is shaded until it does.
    for (const QPalette& palette :
         {QApplication::palette(), dark_palette(), with_dim_highlight(dark_palette()),
          with_dim_highlight(QApplication::palette())}) {
        window.setPalette(palette);
        const QPalette& used = view->palette();
        const QColor base = used.color(QPalette::Base);
        EXPECT_EQ(base, palette.color(QPalette::Base));
        for (QLineSeries* curve : view->curves()) {
            EXPECT_GE(contrast_ratio(curve->pen().color(), base), 3.0)
                << curve->pen().color().name().toStdString() << " on " << base.name().toStdString();
        }
        if (contrast_ratio(used.color(QPalette::Highlight), base) >= 3.0) {
            EXPECT_EQ(view->curves()[0]->pen().color(), used.color(QPalette::Highlight));
        } else {
            // Still the highlight's hue, only lighter or darker.
            EXPECT_NEAR(view->curves()[0]->pen().color().hueF(),
                        used.color(QPalette::Highlight).hueF(), 0.02);
        }
        EXPECT_EQ(view->curves()[1]->pen().color(), used.color(QPalette::Text));
        // The second curve is told apart without colour, also where it covers the first: dashed,
        // thinner and without marks.
        EXPECT_EQ(view->curves()[0]->pen().style(), Qt::SolidLine);
        EXPECT_NE(view->curves()[1]->pen().style(), Qt::SolidLine);
        EXPECT_LT(view->curves()[1]->pen().widthF(), view->curves()[0]->pen().widthF());
        EXPECT_TRUE(view->curves()[0]->pointsVisible());
        EXPECT_FALSE(view->curves()[1]->pointsVisible());
        EXPECT_EQ(view->chart()->backgroundBrush().color(), used.color(QPalette::Base));
        for (QValueAxis* axis : {view->x_axis(), view->y_axis()}) {
            EXPECT_EQ(axis->labelsBrush().color(), used.color(QPalette::Text));
            EXPECT_EQ(axis->titleBrush().color(), used.color(QPalette::Text));
        }
        EXPECT_EQ(view->chart()->legend()->labelColor(), used.color(QPalette::Text));
    }

    // A new run's empty plot empties the curves.
    window.set_plot(ids::kSpeedPlot, speed_plot(SpeedLog{}));
    EXPECT_TRUE(view->curves()[0]->points().isEmpty());
    EXPECT_EQ(face->text(QAccessible::Description), "Keine Messwerte");
}

// The pixels of an image within a small distance of a colour.
int pixels_like(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <=
                24) {
                ++count;
            }
        }
    }
    return count;
}

// On a dark palette whose highlight hardly differs from the background the propeller curve is
// still drawn in plain sight, also where the motor curve lies on top of it (two poles, ratio 1).
// Photographs the dialog with a run on the dark palette.
TEST(SpeedPlot, OnADarkPaletteThePropellerCurveStaysInSight) {
    for (const MotorValues motor : {MotorValues{14, 4.0f}, MotorValues{2, 1.0f}}) {
        SCOPED_TRACE(motor.pole_count);
        QtDialogWindow window(ids::kSpeedDialog, nullptr);
        window.setPalette(with_dim_highlight(dark_palette()));
        window.show();
        SpeedLog log{motor, {}};
        for (int i = 1; i <= 8; ++i) {
            const int pulses = 60 + 15 * i - (i > 6 ? 40 * (i - 6) : 0);
            const int32_t motor_rpm = pulses * 30 * 2 / motor.pole_count;
            log.windows.push_back({static_cast<uint32_t>(2000 * i),
                                   static_cast<uint32_t>(pulses),
                                   {pulses * 30 / 60, pulses * 30, motor_rpm,
                                    static_cast<int32_t>(motor_rpm / motor.gear_ratio)}});
        }
        window.set_plot(ids::kSpeedPlot, speed_plot(log));
        QApplication::processEvents();
        QtPlotView* view = plot_view(window);
        const QImage picture = view->grab().toImage();
        const QColor propeller = view->curves()[0]->pen().color();
        EXPECT_GT(pixels_like(picture, propeller), 200) << propeller.name().toStdString();
        if (motor.pole_count == 14) {
            ASSERT_TRUE(QDir().mkpath(VL_SCREENSHOT_DIR));
            EXPECT_TRUE(
                window.grab().save(QStringLiteral(VL_SCREENSHOT_DIR "/screenshot-speed-dark.png")));
        }
    }
}

// A desktop that photographs the measurement dialog once its plot holds a few windows, while
// the run goes on.
class PhotographingDesktop : public QtDesktop {
  public:
    void dispatch_pending_events() override {
        QtDesktop::dispatch_pending_events();
        auto* window = qobject_cast<QtDialogWindow*>(QApplication::activeModalWidget());
        QtPlotView* view = window != nullptr ? plot_view(*window) : nullptr;
        if (taken || view == nullptr || view->curves().empty() ||
            view->curves()[0]->count() < kWindowsShown) {
            return;
        }
        taken = true;
        propeller_field = window->item_text(ids::kRotorSpeedField);
        motor_field = window->item_text(ids::kMotorSpeedField);
        last_points = {view->curves()[0]->points().back(), view->curves()[1]->points().back()};
        ASSERT_TRUE(QDir().mkpath(VL_SCREENSHOT_DIR));
        saved = window->grab().save(QStringLiteral(VL_SCREENSHOT_DIR "/screenshot-speed.png"));
    }

    static constexpr int kWindowsShown = 6;
    bool taken = false;
    bool saved = false;
    std::string propeller_field;
    std::string motor_field;
    std::vector<QPointF> last_points;
};

TEST(SpeedPlot, GrowsWithEachWindowOfARunAndKeepsItAfterTheEnd) {
    test::TempStartDirectory directory;
    directory.write_file("vlsetup.cfg", test::settings_bytes("COM1", "14", "4.00"));
    // The motor runs up in steps, holds, and stops.
    sim::SimOptions options;
    options.controller = test::motor_controller({1000 * test::kNsPerMs,
                                                 {{60.0, 2 * test::kNsPerSecond},
                                                  {120.0, 2 * test::kNsPerSecond},
                                                  {170.0, 2 * test::kNsPerSecond},
                                                  {200.0, 10 * test::kNsPerSecond}},
                                                 0.5});
    sim::Simulator simulator(options);
    PhotographingDesktop desktop;
    ProgramState state(simulator.serial(), simulator.clock(), desktop, directory.path().string());
    test::choose_port(state);
    SpeedDialogHandler handler(state);

    std::size_t points_after = 0;
    bool save_enabled = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<QtDialogWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        window->setWindowIcon(QIcon());
        EXPECT_FALSE(window->is_enabled(ids::kSaveSpeedLogButton));
        QTest::mouseClick(window->item_widget(ids::kReleaseMotorButton), Qt::LeftButton);
        points_after = static_cast<std::size_t>(plot_view(*window)->curves()[0]->count());
        save_enabled = window->is_enabled(ids::kSaveSpeedLogButton);
        QTest::mouseClick(window->item_widget(ids::kOk), Qt::LeftButton);
    });
    desktop.run_dialog(ids::kSpeedDialog, nullptr, handler);

    ASSERT_TRUE(desktop.taken);
    EXPECT_TRUE(desktop.saved);
    // The newest point of each curve is what the fields showed at that moment.
    ASSERT_EQ(desktop.last_points.size(), 2u);
    EXPECT_EQ(std::stoi(desktop.propeller_field), static_cast<int>(desktop.last_points[0].y()));
    EXPECT_EQ(std::stoi(desktop.motor_field), static_cast<int>(desktop.last_points[1].y()));
    EXPECT_NEAR(desktop.last_points[0].x(), 2.0 * PhotographingDesktop::kWindowsShown, 0.05);
    // About 17 s of turning: eight windows, all kept once the run has ended.
    EXPECT_GE(points_after, 7u);
    EXPECT_LE(points_after, 9u);
    EXPECT_TRUE(save_enabled);
}

TEST(SpeedPlot, SaveChooserAddsTheExtensionAndAsksBeforeReplacing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtDesktop desktop;
    bool saving = false;
    bool asks_before_replacing = false;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        title = chooser->windowTitle();
        saving = chooser->acceptMode() == QFileDialog::AcceptSave;
        asks_before_replacing = !chooser->testOption(QFileDialog::DontConfirmOverwrite);
        chooser->selectFile(dir.filePath(QStringLiteral("lauf")));
        QMetaObject::invokeMethod(chooser, "accept");
    });
    const std::optional<std::string> path =
        desktop.choose_save_file(nullptr, {"Messung speichern", "CSV-Dateien (*.csv)", "*.csv"});
    EXPECT_EQ(path, dir.filePath(QStringLiteral("lauf.csv")).toStdString());
    EXPECT_EQ(title, "Messung speichern");
    EXPECT_TRUE(saving);
    EXPECT_TRUE(asks_before_replacing);
}

}  // namespace
}  // namespace vl::gui
