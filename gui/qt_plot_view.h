#pragma once
// A plot control (kind Plot of the templates) drawn with Qt Charts: one line per curve of the
// PlotData with a mark at each point, value axes from zero that grow with the points, and the
// German axis titles it is given. Every colour comes from the widget's palette, so that a dark
// theme stays readable, the curves' shaded where needed to stand out against its background; the
// summary of the newest values is the widget's accessible description, announced to a screen reader
// whenever it changes.

#include <QChartView>
#include <vector>

#include "platform/plot.h"

class QColor;
class QLineSeries;
class QValueAxis;

namespace vl::gui {

// The contrast of two colours, from 1 (the same) to 21 (black on white).
double contrast_ratio(const QColor& a, const QColor& b);
// wanted, or the nearest lighter (on a dark background) or darker shade of it that stands out
// against background with a contrast of at least 3.
QColor readable_colour(const QColor& wanted, const QColor& background);

class QtPlotView : public QChartView {
    Q_OBJECT

  public:
    explicit QtPlotView(QWidget* parent = nullptr);

    void show_plot(const PlotData& plot);
    const PlotData& plot() const { return plot_; }
    // The drawn curves in the order of the PlotData, and the two axes.
    const std::vector<QLineSeries*>& curves() const { return curves_; }
    QValueAxis* x_axis() const { return x_axis_; }
    QValueAxis* y_axis() const { return y_axis_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void make_curves(std::size_t count);
    void fit_axes();
    void apply_palette();

    PlotData plot_;
    QValueAxis* x_axis_ = nullptr;
    QValueAxis* y_axis_ = nullptr;
    std::vector<QLineSeries*> curves_;
};

}  // namespace vl::gui
