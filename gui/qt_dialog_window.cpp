// The Qt dialog window: widgets from the template, their states through DialogWindow, and the
// user's clicks, keys and menu choices turned into commands for the handler.

#include "gui/qt_dialog_window.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "gui/launcher_progress.h"
#include "gui/qt_accessibility.h"
#include "gui/qt_plot_view.h"
#include "resources/ids.h"
#include "resources/texts.h"

namespace vl::gui {
namespace {

QString to_qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The name a screen reader announces: the text on one line.
QString accessible_text(std::string_view text) {
    QString name = to_qt(text);
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return name;
}

// Names a control for a screen reader, and a list's edit part with it: the edit part is what
// takes the focus, and without a name of its own it would be announced by the entry it shows.
void set_accessible_name(QWidget* widget, const QString& name) {
    widget->setAccessibleName(name);
    if (auto* list = qobject_cast<QComboBox*>(widget); list != nullptr && list->lineEdit()) {
        list->lineEdit()->setAccessibleName(name);
    }
}

// A name that changed while the window shows, told to a screen reader.
void announce_name_change(QWidget* widget) {
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

// Labels up to this height (in dialog units) hold one or two lines centred on their row.
constexpr int kTallLabelHeight = 24;

// Fields that no label of the templates names.
std::string_view unlabelled_name(int id) {
    static constexpr std::pair<int, TextId> kNames[] = {
        {ids::kStatusField, TextId::GuiStatusName},
        {ids::kKeptSetDifferences, TextId::GuiKeptSetDifferencesName},
    };
    for (const auto& [field, name] : kNames) {
        if (field == id) {
            return text(name);
        }
    }
    return {};
}

std::string_view control_name(const DialogTemplate& dialog, const ControlTemplate& control) {
    const std::string_view label = shown_label(dialog, control);
    return label.empty() ? unlabelled_name(control.id) : label;
}

bool contains(const DialogRect& outer, const DialogRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The unit shown right of an edit or list on its row ("ms", "Hz"), nullptr when there is none.
const ControlTemplate* unit_label(const DialogTemplate& dialog, const ControlTemplate& field) {
    if (!is_edit_kind(field.kind) && field.kind != ControlKind::List) {
        return nullptr;
    }
    const int field_middle = field.place.y + field.place.height / 2;
    for (const ControlTemplate& label : dialog.controls) {
        const int label_middle = label.place.y + label.place.height / 2;
        if (label.kind == ControlKind::Label && label.id != field.buddy &&
            label.group == field.group && label.place.x >= field.place.x + field.place.width &&
            std::abs(label_middle - field_middle) <= field.place.height / 2) {
            return &label;
        }
    }
    return nullptr;
}

// The unit beside a control and the title of the group box it sits in, as far as there are.
QString control_description(const DialogTemplate& dialog, const ControlTemplate& control) {
    QStringList parts;
    if (const ControlTemplate* unit = unit_label(dialog, control)) {
        parts << accessible_text(shown_text(*unit));
    }
    const ControlTemplate* group =
        control.group != kNoGroup ? find_control(dialog, control.group) : nullptr;
    if (group != nullptr && contains(group->place, control.place)) {
        parts << accessible_text(shown_text(*group));
    }
    return parts.join(QStringLiteral(", "));
}

// Horizontal dialog units are a quarter of the font's average letter width, vertical ones an
// eighth of its height, the way dialog templates have always been measured.
double average_letter_width(const QFontMetricsF& metrics) {
    static const QString kLetters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return metrics.horizontalAdvance(kLetters) / kLetters.size();
}

// Qt's widgets need more height around the text than the dialog grid's classic proportions
// give them; the vertical unit grows until the shortest edit, box, list and button of the
// templates (12, 10, 13 and 16 units) fit their style's minimum height.
double vertical_unit(const QFont& font) {
    QLineEdit edit;
    QCheckBox check(QStringLiteral("X"));
    QRadioButton radio(QStringLiteral("X"));
    QComboBox list;
    list.setEditable(true);
    QPushButton button(QStringLiteral("X"));
    for (QWidget* probe : std::initializer_list<QWidget*>{&edit, &check, &radio, &list, &button}) {
        probe->setFont(font);
    }
    return std::max(
        {QFontMetricsF(font).height() / 8.0, edit.minimumSizeHint().height() / 12.0,
         check.minimumSizeHint().height() / 10.0, radio.minimumSizeHint().height() / 10.0,
         list.minimumSizeHint().height() / 13.0, button.minimumSizeHint().height() / 16.0});
}

}  // namespace

QtDialogWindow::QtDialogWindow(int dialog_id, DialogHandler* handler, QWidget* parent)
    : QDialog(parent),
      dialog_id_(dialog_id),
      template_(find_dialog_template(dialog_id)),
      handler_(handler) {
    install_accessibility();
    const QFontMetricsF metrics(font());
    unit_x_ = average_letter_width(metrics) / 4.0;
    unit_y_ = vertical_unit(font());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* client = new QWidget(this);
    layout->addWidget(client);
    if (template_ == nullptr) {
        return;
    }
    setWindowTitle(to_qt(shown_caption(*template_)));
    setAccessibleName(to_qt(shown_caption(*template_)));
    if (const MenuTemplate* menu = find_menu_template(template_->menu_id)) {
        menu_bar_ = new QMenuBar(this);
        layout->setMenuBar(menu_bar_);
        build_menu(*menu);
    }
    const QRect size = to_pixels({0, 0, template_->width, template_->height});
    client->setFixedSize(size.width(), size.height());
    build_controls(client);
    if (has_item(ids::kStatusField)) {
        layout->addWidget(make_status_strip());
    }
}

// Under a form with a StatusField: a line that says more than the StatusField's few characters,
// and a progress bar that shows only while a long job reports its progress.
QWidget* QtDialogWindow::make_status_strip() {
    auto* strip = new QWidget(this);
    auto* row = new QHBoxLayout(strip);
    const int margin = static_cast<int>(std::lround(4 * unit_x_));
    row->setContentsMargins(margin, 0, margin, margin / 2);
    status_detail_ = new QLabel(strip);
    status_detail_->setObjectName(QStringLiteral("statusDetail"));
    status_detail_->setTextFormat(Qt::PlainText);
    status_detail_->setAccessibleName(to_qt(text(TextId::GuiStatusDetailName)));
    status_detail_->setMinimumHeight(status_detail_->fontMetrics().height());
    progress_bar_ = new QProgressBar(strip);
    progress_bar_->setObjectName(QStringLiteral("progressBar"));
    progress_bar_->setRange(0, 100);
    progress_bar_->setAccessibleName(to_qt(text(TextId::GuiProgressName)));
    progress_bar_->setMaximumWidth(static_cast<int>(std::lround(120 * unit_x_)));
    // Hidden but keeping its place, so that the window does not change its size.
    QSizePolicy keep_place = progress_bar_->sizePolicy();
    keep_place.setRetainSizeWhenHidden(true);
    progress_bar_->setSizePolicy(keep_place);
    progress_bar_->hide();
    row->addWidget(status_detail_, 1);
    row->addWidget(progress_bar_);
    return strip;
}

QWidget* QtDialogWindow::item_widget(int id) const {
    const Item* item = find_item(id);
    return item != nullptr ? item->widget : nullptr;
}

QAction* QtDialogWindow::menu_action(int command) const {
    auto it = menu_actions_.find(command);
    return it != menu_actions_.end() ? it->second : nullptr;
}

// --- building ---

QRect QtDialogWindow::to_pixels(const DialogRect& rect) const {
    const int left = static_cast<int>(std::lround(rect.x * unit_x_));
    const int top = static_cast<int>(std::lround(rect.y * unit_y_));
    const int right = static_cast<int>(std::lround((rect.x + rect.width) * unit_x_));
    const int bottom = static_cast<int>(std::lround((rect.y + rect.height) * unit_y_));
    return QRect(left, top, right - left, bottom - top);
}

void QtDialogWindow::build_controls(QWidget* client) {
    for (std::size_t i = 0; i < template_->controls.size(); ++i) {
        const ControlTemplate& control = template_->controls[i];
        QWidget* widget = make_widget(control, i, client);
        widgets_.push_back(widget);
        widget->setGeometry(to_pixels(control.place));
        widget->setEnabled(control.start.enabled);
        widget->setVisible(control.start.visible);
        if (control.kind == ControlKind::GroupBox) {
            widget->lower();  // the frame stays behind the controls it surrounds
        }
        if (control.id > 0) {
            widget->setObjectName(QStringLiteral("control%1").arg(control.id));
            items_[control.id] = Item{&control, i, widget};
        }
    }
    fit_texts();
    name_controls();
}

namespace {

// The kinds whose text stands on one line in their own place.
bool has_one_line_text(ControlKind kind) {
    return kind == ControlKind::Check || kind == ControlKind::Radio ||
           kind == ControlKind::AutoRadio || kind == ControlKind::Button ||
           kind == ControlKind::DefaultButton || kind == ControlKind::Label;
}

// The smallest font a text is shrunk to, as a share of the window's: still read at a glance.
constexpr double kSmallestFontShare = 0.85;
constexpr double kFontStep = 0.25;  // points

}  // namespace

// The places were made for the German texts; an English one may be longer. A control whose text
// does not fit takes the free room to its right, up to the next control beside it or the edge of
// its group box, and writes what still does not fit in a font up to a few points smaller.
void QtDialogWindow::fit_texts() {
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        const ControlTemplate& control = template_->controls[i];
        QWidget* widget = widgets_[i];
        const auto* label = qobject_cast<QLabel*>(widget);
        if (!has_one_line_text(control.kind) || (label != nullptr && label->wordWrap()) ||
            widget->sizeHint().width() <= widget->width()) {
            continue;
        }
        const int room = free_right_edge(i) - widget->x();
        widget->resize(std::clamp(widget->sizeHint().width(), widget->width(), room),
                       widget->height());
        QFont font = widget->font();
        const double smallest = font.pointSizeF() * kSmallestFontShare;
        while (widget->sizeHint().width() > widget->width() && font.pointSizeF() > smallest) {
            font.setPointSizeF(std::max(smallest, font.pointSizeF() - kFontStep));
            widget->setFont(font);
        }
    }
}

// The right edge a control may reach: the left edge of the nearest control beside it on its
// right (visible or not: a hidden one may show later), else the inner edge of its group box,
// else the window's.
int QtDialogWindow::free_right_edge(std::size_t index) const {
    const ControlTemplate& control = template_->controls[index];
    const QRect place = widgets_[index]->geometry();
    const int margin = static_cast<int>(std::lround(2 * unit_x_));
    const ControlTemplate* group =
        control.group != kNoGroup ? find_control(*template_, control.group) : nullptr;
    int edge = group != nullptr && contains(group->place, control.place)
                   ? to_pixels(group->place).right() + 1 - margin
                   : to_pixels({0, 0, template_->width, template_->height}).width() - margin;
    for (std::size_t j = 0; j < widgets_.size(); ++j) {
        const QRect other = widgets_[j]->geometry();
        if (j != index && template_->controls[j].kind != ControlKind::GroupBox &&
            other.left() > place.left() && other.top() <= place.bottom() &&
            other.bottom() >= place.top()) {
            edge = std::min(edge, other.left() - 1);
        }
    }
    return std::max(edge, place.right() + 1);
}

// One maker per kind of control; every kind has its row.
QWidget* QtDialogWindow::make_widget(const ControlTemplate& control, std::size_t index,
                                     QWidget* client) {
    using Maker = QWidget* (QtDialogWindow::*)(const ControlTemplate&, std::size_t, QWidget*);
    struct KindMaker {
        ControlKind kind;
        Maker make;
    };
    static constexpr KindMaker kMakers[] = {
        {ControlKind::Edit, &QtDialogWindow::make_edit},
        {ControlKind::NumberEdit, &QtDialogWindow::make_edit},
        {ControlKind::ReadOnlyEdit, &QtDialogWindow::make_edit},
        {ControlKind::Check, &QtDialogWindow::make_check},
        {ControlKind::Radio, &QtDialogWindow::make_radio},
        {ControlKind::AutoRadio, &QtDialogWindow::make_radio},
        {ControlKind::List, &QtDialogWindow::make_list},
        {ControlKind::Button, &QtDialogWindow::make_button},
        {ControlKind::DefaultButton, &QtDialogWindow::make_button},
        {ControlKind::Label, &QtDialogWindow::make_label},
        {ControlKind::GroupBox, &QtDialogWindow::make_group_box},
        {ControlKind::Plot, &QtDialogWindow::make_plot},
    };
    const auto row = std::find_if(std::begin(kMakers), std::end(kMakers),
                                  [&](const KindMaker& m) { return m.kind == control.kind; });
    // A kind without a row would be a template this build does not know; it shows as text.
    const Maker make = row != std::end(kMakers) ? row->make : &QtDialogWindow::make_label;
    return (this->*make)(control, index, client);
}

QWidget* QtDialogWindow::make_edit(const ControlTemplate& control, std::size_t, QWidget* client) {
    auto* edit = new QLineEdit(client);
    edit->setReadOnly(control.kind == ControlKind::ReadOnlyEdit);
    if (control.kind == ControlKind::NumberEdit) {
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    }
    return edit;
}

QWidget* QtDialogWindow::make_check(const ControlTemplate& control, std::size_t, QWidget* client) {
    auto* box = new QCheckBox(to_qt(shown_text(control)), client);
    box->setChecked(control.start.checked);
    const int id = control.id;
    connect(box, &QCheckBox::clicked, this, [this, id] { send_command(id); });
    return box;
}

QWidget* QtDialogWindow::make_radio(const ControlTemplate& control, std::size_t index,
                                    QWidget* client) {
    auto* radio = new QRadioButton(to_qt(shown_text(control)), client);
    // Exclusivity is the template's (auto radios) or the handler's (program radios).
    radio->setAutoExclusive(false);
    radio->setChecked(control.start.checked);
    const bool automatic = control.kind == ControlKind::AutoRadio;
    connect(radio, &QRadioButton::clicked, this, [this, index, automatic](bool checked) {
        on_radio_clicked(index, automatic, checked);
    });
    return radio;
}

QWidget* QtDialogWindow::make_list(const ControlTemplate&, std::size_t, QWidget* client) {
    auto* list = new QComboBox(client);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCompleter(nullptr);
    // Typed text is not an entry: only a picked entry counts as the selection.
    connect(list->lineEdit(), &QLineEdit::textEdited, this, [list](const QString& typed) {
        const int cursor = list->lineEdit()->cursorPosition();
        list->setCurrentIndex(-1);
        list->lineEdit()->setText(typed);
        list->lineEdit()->setCursorPosition(cursor);
    });
    return list;
}

QWidget* QtDialogWindow::make_button(const ControlTemplate& control, std::size_t, QWidget* client) {
    auto* button = new QPushButton(to_qt(shown_text(control)), client);
    button->setAutoDefault(true);  // Enter on a focused button presses it
    const int id = control.id;
    // Qt knows one default button a window: the one the Enter key sends.
    if (control.kind == ControlKind::DefaultButton && id == enter_command(*template_)) {
        button->setDefault(true);
    }
    connect(button, &QPushButton::clicked, this, [this, id] { send_command(id); });
    return button;
}

QWidget* QtDialogWindow::make_label(const ControlTemplate& control, std::size_t, QWidget* client) {
    auto* label = new QLabel(client);
    label->setTextFormat(Qt::PlainText);
    label->setText(to_qt(shown_text(control)));
    // A label of a few lines' height holds lines of text from its top, wrapped where long.
    if (control.place.height > kTallLabelHeight) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
    } else {
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    label->setAccessibleName(accessible_text(control_name(*template_, control)));
    return label;
}

QWidget* QtDialogWindow::make_group_box(const ControlTemplate& control, std::size_t,
                                        QWidget* client) {
    auto* group = new QGroupBox(to_qt(shown_text(control)), client);
    group->setAccessibleName(to_qt(shown_text(control)));
    return group;
}

QWidget* QtDialogWindow::make_plot(const ControlTemplate&, std::size_t, QWidget* client) {
    return new QtPlotView(client);
}

// Names and descriptions for a screen reader: every control by its caption, an edit or list by
// its label (which also becomes its mnemonic's buddy); the unit beside a field and the title of
// the group box around a control describe it.
void QtDialogWindow::name_controls() {
    for (auto& [id, item] : items_) {
        const ControlTemplate& control = *item.control;
        if (control.kind == ControlKind::GroupBox || control.kind == ControlKind::Label) {
            continue;
        }
        set_accessible_name(item.widget, accessible_text(control_name(*template_, control)));
        item.widget->setAccessibleDescription(control_description(*template_, control));
        const ControlTemplate* buddy =
            control.buddy != kNoBuddy ? find_control(*template_, control.buddy) : nullptr;
        if (buddy == nullptr) {
            continue;
        }
        const auto position = static_cast<std::size_t>(buddy - template_->controls.data());
        if (auto* label = qobject_cast<QLabel*>(widgets_[position])) {
            label->setBuddy(item.widget);
        }
    }
}

void QtDialogWindow::build_menu(const MenuTemplate& menu) {
    for (const MenuEntryTemplate& entry : menu.entries) {
        QMenu* popup = entry.plain ? nullptr : menu_bar_->addMenu(to_qt(shown_text(entry)));
        for (const MenuItemTemplate& item : entry.items) {
            QAction* action = popup != nullptr ? popup->addAction(to_qt(shown_text(item)))
                                               : menu_bar_->addAction(to_qt(shown_text(item)));
            action->setEnabled(!item.greyed);
            action->setCheckable(item.checkable);
            const int command = item.command;
            connect(action, &QAction::triggered, this, [this, action, command](bool checked) {
                // The check mark is the program's to set, not the click's.
                if (action->isCheckable()) {
                    action->setChecked(!checked);
                }
                send_command(command);
            });
            menu_actions_[command] = action;
        }
    }
}

// --- user input ---

void QtDialogWindow::on_radio_clicked(std::size_t index, bool automatic, bool now_checked) {
    const ControlTemplate& clicked = template_->controls[index];
    if (!automatic) {
        // A program-checked radio stays as it was; the handler decides.
        set_checked(clicked.id, !now_checked);
    } else {
        for (const ControlTemplate& member : radio_group_at(*template_, index)) {
            set_checked(member.id, member.id == clicked.id);
        }
    }
    send_command(clicked.id);
}

void QtDialogWindow::send_command(int command) {
    if (handler_ == nullptr || ended_) {
        return;
    }
    ++commands_running_;
    handler_->on_command(*this, command);
    --commands_running_;
    // A close box pressed while the command dispatched events is the user's next command.
    if (commands_running_ == 0 && close_pending_) {
        close_pending_ = false;
        send_command(ids::kCancel);
    }
}

void QtDialogWindow::accept() {
    send_command(ids::kOk);
}
void QtDialogWindow::reject() {
    send_command(ids::kCancel);
}

void QtDialogWindow::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        const int command = template_ != nullptr ? enter_command(*template_) : ids::kOk;
        const Item* button = find_item(command);
        // A disabled default button ignores Enter as it ignores a click.
        if (button == nullptr || button->widget->isEnabled()) {
            send_command(command);
        }
        event->accept();
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        send_command(ids::kCancel);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void QtDialogWindow::closeEvent(QCloseEvent* event) {
    if (ended_) {
        event->accept();
        return;
    }
    event->ignore();  // the close box asks the handler, as Escape does
    if (commands_running_ > 0) {
        close_pending_ = true;  // no command cuts another one short
        return;
    }
    send_command(ids::kCancel);
}

// --- DialogWindow ---

const QtDialogWindow::Item* QtDialogWindow::find_item(int id) const {
    auto it = items_.find(id);
    return it != items_.end() ? &it->second : nullptr;
}

bool QtDialogWindow::has_item(int id) const {
    return find_item(id) != nullptr;
}

std::string QtDialogWindow::item_text(int id) const {
    const Item* item = find_item(id);
    if (item == nullptr) {
        return {};
    }
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(item->widget)) {
        text = edit->text();
    } else if (auto* list = qobject_cast<QComboBox*>(item->widget)) {
        text = list->currentText();
    } else if (auto* button = qobject_cast<QAbstractButton*>(item->widget)) {
        text = button->text();
    } else if (auto* label = qobject_cast<QLabel*>(item->widget)) {
        text = label->text();
    } else if (auto* group = qobject_cast<QGroupBox*>(item->widget)) {
        text = group->title();
    }
    return text.toStdString();
}

void QtDialogWindow::set_item_text(int id, std::string_view text) {
    const Item* item = find_item(id);
    if (item == nullptr) {
        return;
    }
    const QString value = to_qt(text);
    if (auto* edit = qobject_cast<QLineEdit*>(item->widget)) {
        edit->setText(value);
        if (edit->isReadOnly()) {
            edit->setCursorPosition(0);  // a text longer than its field shows its start
        }
    } else if (auto* list = qobject_cast<QComboBox*>(item->widget)) {
        list->lineEdit()->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(item->widget)) {
        button->setText(value);
        button->setAccessibleName(accessible_text(text));
    } else if (auto* label = qobject_cast<QLabel*>(item->widget)) {
        label->setText(value);
        // A label that shows values keeps its name and tells them as its description.
        if (item->control->german.empty()) {
            label->setAccessibleDescription(accessible_text(text));
        } else {
            label->setAccessibleName(accessible_text(text));
        }
        // The field a label names is called what the label shows now ("Sek. Restzeit" while
        // the measurement counts down, not the speed it names otherwise).
        if (QWidget* field = label->buddy()) {
            set_accessible_name(field, accessible_text(text));
            announce_name_change(field);
        }
    } else if (auto* group = qobject_cast<QGroupBox*>(item->widget)) {
        group->setTitle(value);
    }
}

bool QtDialogWindow::is_checked(int id) const {
    const Item* item = find_item(id);
    auto* button = item != nullptr ? qobject_cast<QAbstractButton*>(item->widget) : nullptr;
    return button != nullptr && button->isCheckable() && button->isChecked();
}

void QtDialogWindow::set_checked(int id, bool checked) {
    const Item* item = find_item(id);
    auto* button = item != nullptr ? qobject_cast<QAbstractButton*>(item->widget) : nullptr;
    if (button != nullptr && button->isCheckable()) {
        button->setChecked(checked);
    }
}

bool QtDialogWindow::is_enabled(int id) const {
    const Item* item = find_item(id);
    return item != nullptr && item->widget->isEnabled();
}

void QtDialogWindow::set_enabled(int id, bool enabled) {
    if (const Item* item = find_item(id)) {
        item->widget->setEnabled(enabled);
    }
}

void QtDialogWindow::add_list_entry(int id, std::string_view entry) {
    const Item* item = find_item(id);
    auto* list = item != nullptr ? qobject_cast<QComboBox*>(item->widget) : nullptr;
    if (list == nullptr) {
        return;
    }
    // A combo box selects its first entry by itself; a list here starts without a selection.
    const int selection = list->currentIndex();
    const QString text = list->currentText();
    list->addItem(to_qt(entry));
    if (selection < 0) {
        list->setCurrentIndex(-1);
        list->lineEdit()->setText(text);
    }
}

int QtDialogWindow::list_entry_count(int id) const {
    const Item* item = find_item(id);
    auto* list = item != nullptr ? qobject_cast<QComboBox*>(item->widget) : nullptr;
    return list != nullptr ? list->count() : 0;
}

int QtDialogWindow::list_selection(int id) const {
    const Item* item = find_item(id);
    auto* list = item != nullptr ? qobject_cast<QComboBox*>(item->widget) : nullptr;
    return list != nullptr ? list->currentIndex() : -1;
}

void QtDialogWindow::set_list_selection(int id, int index) {
    const Item* item = find_item(id);
    auto* list = item != nullptr ? qobject_cast<QComboBox*>(item->widget) : nullptr;
    if (list == nullptr) {
        return;
    }
    // A position outside the list clears the selection and the edit part.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    if (list->currentIndex() < 0) {
        list->lineEdit()->clear();
    }
}

bool QtDialogWindow::is_menu_checked(int command) const {
    const QAction* action = menu_action(command);
    return action != nullptr && action->isChecked();
}

void QtDialogWindow::set_menu_checked(int command, bool checked) {
    if (QAction* action = menu_action(command)) {
        action->setChecked(checked);
    }
}

bool QtDialogWindow::is_menu_greyed(int command) const {
    const QAction* action = menu_action(command);
    return action != nullptr && !action->isEnabled();
}

void QtDialogWindow::set_menu_greyed(int command, bool greyed) {
    if (QAction* action = menu_action(command)) {
        action->setEnabled(!greyed);
    }
}

void QtDialogWindow::set_plot(int id, const PlotData& plot) {
    const Item* item = find_item(id);
    if (auto* view = item != nullptr ? qobject_cast<QtPlotView*>(item->widget) : nullptr) {
        view->show_plot(plot);
    }
}

void QtDialogWindow::focus_item(int id) {
    const Item* item = find_item(id);
    if (item == nullptr || !item->widget->isEnabled()) {
        return;
    }
    item->widget->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(item->widget)) {
        edit->selectAll();
    } else if (auto* list = qobject_cast<QComboBox*>(item->widget)) {
        list->lineEdit()->selectAll();
    }
}

void QtDialogWindow::set_status_detail(std::string_view text) {
    if (status_detail_ != nullptr) {
        status_detail_->setText(to_qt(text));
        status_detail_->setAccessibleDescription(to_qt(text));
    }
}

void QtDialogWindow::set_progress(std::optional<int> percent) {
    if (progress_bar_ == nullptr) {
        return;
    }
    if (percent) {
        progress_bar_->setValue(std::clamp(*percent, 0, 100));
    }
    // Told to the launcher only when it changes: a hidden bar is hidden there once.
    if (percent.has_value() || progress_bar_->isVisible()) {
        show_launcher_progress(percent);
    }
    progress_bar_->setVisible(percent.has_value());
}

// Paints at once, also while a command holds the event loop; no input is processed here.
void QtDialogWindow::repaint() {
    QWidget::repaint();
}

void QtDialogWindow::end_dialog(int result) {
    ended_ = true;
    done(result);
}

}  // namespace vl::gui
