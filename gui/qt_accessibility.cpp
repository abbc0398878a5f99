// The accessible interfaces of the radio buttons and the plots, installed as a factory with Qt's
// accessibility.

#include "gui/qt_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRadioButton>

#include "gui/qt_plot_view.h"

namespace vl::gui {
namespace {

class AccessibleRadio : public QAccessibleWidget {
  public:
    explicit AccessibleRadio(QRadioButton* radio)
        : QAccessibleWidget(radio, QAccessible::RadioButton) {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text kind) const override {
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty()) {
            text = radio()->text().remove(QLatin1Char('&'));
        }
        return text;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = radio()->isChecked();
        state.pressed = radio()->isDown();
        return state;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (radio()->isEnabled()) {
            names << toggleAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    // A click as the mouse or the space bar gives it: the window's handler decides the checks.
    void doAction(const QString& action) override {
        if (action == toggleAction() || action == pressAction()) {
            if (radio()->isEnabled()) {
                radio()->click();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    QRadioButton* radio() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* control_factory(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String("QRadioButton")) {
        auto* radio = qobject_cast<QRadioButton*>(object);
        return radio != nullptr ? new AccessibleRadio(radio) : nullptr;
    }
    // A plot is a chart with a name and its newest values as description, not a scroll area.
    if (class_name == QLatin1String(QtPlotView::staticMetaObject.className())) {
        auto* plot = qobject_cast<QtPlotView*>(object);
        return plot != nullptr ? new QAccessibleWidget(plot, QAccessible::Chart) : nullptr;
    }
    return nullptr;
}

}  // namespace

void install_accessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(control_factory);
        return true;
    }();
    static_cast<void>(installed);  // the factory is in place once this has run
}

}  // namespace vl::gui
