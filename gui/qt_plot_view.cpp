// The plot control on Qt Charts.

#include "gui/qt_plot_view.h"

#include <QAccessible>
#include <QChart>
#include <QEvent>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "motor/speed_plot_scale.h"

namespace vl::gui {
namespace {

QString to_qt(const std::string& text) {
    return QString::fromStdString(text);
}

// The first curve is wider than the others: where two curves lie on top of each other (two poles
// and ratio 1), the thinner dashed one drawn over it leaves both in sight.
constexpr qreal kFirstCurveWidth = 3.0;
constexpr qreal kOtherCurveWidth = 1.5;
constexpr qreal kMarkSize = 7.0;
// The least contrast a line needs against the plot's background to be seen at a glance, as
// asked of graphics beside text; each step towards it lightens or darkens by a tenth.
constexpr double kCurveContrast = 3.0;
constexpr int kShadeStep = 110;
constexpr int kShadeSteps = 30;

// The first curve in the palette's highlight, the others in its text colour, dashed and without
// marks, so that they differ without a colour of their own; each one made to stand out against
// the background, which a dark theme's highlight does not always do.
QPen curve_pen(const QPalette& palette, std::size_t index) {
    const QColor base = palette.color(QPalette::Base);
    if (index == 0) {
        return QPen(readable_colour(palette.color(QPalette::Highlight), base), kFirstCurveWidth);
    }
    QPen pen(readable_colour(palette.color(QPalette::Text), base), kOtherCurveWidth);
    pen.setStyle(Qt::DashLine);
    return pen;
}

// The relative luminance of a colour, on the sRGB curve.
double luminance(const QColor& colour) {
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The axis from 0 to the scale's top, a mark at each of its steps.
void show_scale(QValueAxis* axis, const AxisScale& scale) {
    axis->setRange(0.0, scale.top);
    axis->setTickCount(static_cast<int>(std::lround(scale.top / scale.step)) + 1);
}

void colour_axis(QValueAxis* axis, const QPalette& palette, const QFont& font) {
    axis->setLabelsBrush(palette.brush(QPalette::Text));
    axis->setTitleBrush(palette.brush(QPalette::Text));
    axis->setLinePenColor(palette.color(QPalette::Text));
    axis->setGridLineColor(palette.color(QPalette::Mid));
    axis->setLabelsFont(font);
    axis->setTitleFont(font);
}

}  // namespace

double contrast_ratio(const QColor& a, const QColor& b) {
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

QColor readable_colour(const QColor& wanted, const QColor& background) {
    const bool dark_background = luminance(background) < 0.5;
    QColor colour = wanted;
    for (int step = 0; step < kShadeSteps && contrast_ratio(colour, background) < kCurveContrast;
         ++step) {
        colour = dark_background ? colour.lighter(kShadeStep) : colour.darker(kShadeStep);
        // Black does not get lighter by a factor: start it from a dark grey.
        if (dark_background && colour.value() == 0) {
            colour = QColor(0x40, 0x40, 0x40);
        }
    }
    return contrast_ratio(colour, background) >= kCurveContrast
               ? colour
               : QColor(dark_background ? Qt::white : Qt::black);
}

// The view starts with its own chart: one given later would leave the default one behind.
QtPlotView::QtPlotView(QWidget* parent) : QChartView(new QChart, parent) {
    QChart* chart = this->chart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->legend()->setAlignment(Qt::AlignTop);
    x_axis_ = new QValueAxis(chart);
    y_axis_ = new QValueAxis(chart);
    x_axis_->setLabelFormat(QStringLiteral("%d"));
    y_axis_->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(x_axis_, Qt::AlignBottom);
    chart->addAxis(y_axis_, Qt::AlignLeft);
    setRenderHint(QPainter::Antialiasing);
    // The axes change their ticks when the points outgrow them; a partial update would leave the
    // old ticks standing beside the new ones.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setFocusPolicy(Qt::StrongFocus);  // a screen reader user reaches it with Tab
    fit_axes();
    apply_palette();
}

void QtPlotView::show_plot(const PlotData& plot) {
    const bool summary_changed = plot.summary != plot_.summary;
    plot_ = plot;
    x_axis_->setTitleText(to_qt(plot_.x_title));
    y_axis_->setTitleText(to_qt(plot_.y_title));
    make_curves(plot_.curves.size());
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(plot_.curves[i].points.size()));
        for (const PlotPoint& point : plot_.curves[i].points) {
            points.append(QPointF(point.x, point.y));
        }
        curves_[i]->setName(to_qt(plot_.curves[i].name));
        curves_[i]->replace(points);
    }
    fit_axes();
    setAccessibleDescription(to_qt(plot_.summary));
    if (summary_changed) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void QtPlotView::make_curves(std::size_t count) {
    if (curves_.size() == count) {
        return;  // each update of a run keeps its curves, and their colours stay as they are
    }
    while (curves_.size() > count) {
        chart()->removeSeries(curves_.back());
        delete curves_.back();
        curves_.pop_back();
    }
    while (curves_.size() < count) {
        auto* curve = new QLineSeries;
        curve->setPointsVisible(curves_.empty());  // marks on the first curve only
        curve->setMarkerSize(kMarkSize);
        chart()->addSeries(curve);
        curve->attachAxis(x_axis_);
        curve->attachAxis(y_axis_);
        curves_.push_back(curve);
    }
    apply_palette();
}

void QtPlotView::fit_axes() {
    const PlotScale scale = fit_plot(plot_);
    show_scale(x_axis_, scale.x);
    show_scale(y_axis_, scale.y);
}

void QtPlotView::apply_palette() {
    const QPalette& colours = palette();
    QChart* plot_chart = chart();
    plot_chart->setBackgroundBrush(colours.brush(QPalette::Base));
    plot_chart->setBackgroundPen(QPen(colours.color(QPalette::Mid)));
    plot_chart->setPlotAreaBackgroundVisible(false);
    plot_chart->legend()->setLabelColor(colours.color(QPalette::Text));
    plot_chart->legend()->setFont(font());
    colour_axis(x_axis_, colours, font());
    colour_axis(y_axis_, colours, font());
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        const QPen pen = curve_pen(colours, i);
        curves_[i]->setPen(pen);
        curves_[i]->setBrush(pen.color());  // the marks at the points
    }
    setBackgroundBrush(colours.brush(QPalette::Window));
}

void QtPlotView::changeEvent(QEvent* event) {
    QChartView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        apply_palette();
    }
}

}  // namespace vl::gui
