// The in-memory form: one Item per numbered control of the template, one MenuState per command.

#include "headless/headless_form.h"

#include <algorithm>
#include <cctype>

#include "resources/ids.h"

namespace vl::headless {

HeadlessForm::HeadlessForm(int dialog_id, DialogHandler* handler)
    : dialog_id_(dialog_id), template_(find_dialog_template(dialog_id)), handler_(handler) {
    // An unknown dialog leaves items_ and menu_ empty, so every later lookup misses; code that
    // reads template_ directly has to test it or hold an Item first.
    if (template_ == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < template_->controls.size(); ++i) {
        const ControlTemplate& control = template_->controls[i];
        if (control.id <= 0) {
            continue;  // labels and group boxes without a number cannot be addressed
        }
        Item item;
        // The template position is kept because radio groups follow the template's order, which
        // the map, sorted by number, loses.
        item.index = i;
        item.kind = control.kind;
        item.text = std::string(shown_text(control));
        item.checked = control.start.checked;
        item.enabled = control.start.enabled;
        item.visible = control.start.visible;
        // emplace keeps the first control when a number occurs twice; later ones with that number
        // are dropped.
        items_.emplace(control.id, std::move(item));
    }
    if (const MenuTemplate* menu = find_menu_template(template_->menu_id)) {
        for (const MenuEntryTemplate& entry : menu->entries) {
            for (const MenuItemTemplate& item : entry.items) {
                // Menu commands live in a map of their own, apart from the controls. Unlike the
                // controls, a command listed twice takes the state of its last entry.
                menu_[item.command] = MenuState{.checked = false, .greyed = item.greyed};
            }
        }
    }
}

std::string_view HeadlessForm::caption() const {
    return template_ != nullptr ? shown_caption(*template_) : std::string_view{};
}

void HeadlessForm::init() {
    if (handler_ != nullptr) {
        handler_->on_init(*this);
    }
}

// --- user actions ---

void HeadlessForm::click(int id) {
    // The new check state is stored before the command goes out, so a handler that calls
    // is_checked from on_command already sees the result of the click. Radios checked by the
    // program fall through both branches and only send their number.
    Item* item = find_usable_item(id);
    if (item == nullptr || !sends_command(item->kind)) {
        return;
    }
    if (item->kind == ControlKind::Check) {
        item->checked = !item->checked;
    } else if (item->kind == ControlKind::AutoRadio) {
        check_in_group(*item);
    }
    send_command(id);
}

void HeadlessForm::type_text(int id, std::string_view text) {
    Item* item = find_usable_item(id);
    if (item == nullptr) {
        return;
    }
    // Typing changes the stored text without sending a command. Kinds without an editable text, a
    // read-only edit among them, end in the default branch unchanged.
    switch (item->kind) {
        case ControlKind::Edit:
            item->text = std::string(text);
            break;
        case ControlKind::NumberEdit:
            // The field refuses every character that is not a digit.
            item->text.clear();
            // "12a-3" becomes "123". The cast matters because isdigit is undefined for negative
            // values, which a plain char can hold for non-ASCII bytes.
            std::copy_if(text.begin(), text.end(), std::back_inserter(item->text),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
            break;
        case ControlKind::List:
            item->text = std::string(text);
            // No entry is looked up, so even text equal to an entry leaves the list without a
            // selection.
            item->selection = -1;
            break;
        default:
            break;
    }
}

void HeadlessForm::select_entry(int id, int index) {
    Item* item = find_usable_item(id);
    // The range is tested here because set_list_selection would answer a bad index by clearing the
    // current selection, whereas a user's pick has to leave it alone.
    if (item == nullptr || item->kind != ControlKind::List || index < 0 ||
        index >= static_cast<int>(item->entries.size())) {
        return;
    }
    set_list_selection(id, index);
}

void HeadlessForm::choose_menu(int command) {
    auto it = menu_.find(command);
    // Menu items are not controls, so find_usable_item cannot cover them and the ended test is
    // repeated here. The check mark stays as it is; changing it is left to the handler through
    // set_menu_checked.
    if (ended_ || it == menu_.end() || it->second.greyed) {
        return;
    }
    send_command(command);
}

void HeadlessForm::press_enter() {
    if (ended_ || template_ == nullptr) {
        return;
    }
    const int command = enter_command(*template_);
    // The command may have no control of its own, as when the dialog has no default button; it is
    // then sent all the same.
    const Item* button = find_item(command);
    // A disabled default button ignores Enter as it ignores a click.
    if (button == nullptr || button->enabled) {
        send_command(command);
    }
}

void HeadlessForm::accept() {
    if (!ended_) {
        // Goes out without looking at any button, so unlike press_enter it reaches the handler
        // even while the OK button is disabled.
        send_command(ids::kOk);
    }
}

void HeadlessForm::press_escape() {
    if (!ended_) {
        send_command(ids::kCancel);
    }
}

bool HeadlessForm::is_visible(int id) const {
    const Item* item = find_item(id);
    return item != nullptr && item->visible;
}

std::vector<std::string> HeadlessForm::list_entries(int id) const {
    const Item* item = find_item(id);
    return item != nullptr ? item->entries : std::vector<std::string>{};
}

const PlotData* HeadlessForm::plot(int id) const {
    const Item* item = find_item(id);
    // The pointer leads into the stored item. Items are never removed and map nodes do not move,
    // so it stays valid as long as the form, but the next set_plot changes what it shows.
    return item != nullptr && item->kind == ControlKind::Plot ? &item->plot : nullptr;
}

int HeadlessForm::plot_update_count(int id) const {
    const Item* item = find_item(id);
    return item != nullptr && item->kind == ControlKind::Plot ? item->plot_updates : 0;
}

// --- DialogWindow ---

bool HeadlessForm::has_item(int id) const {
    return find_item(id) != nullptr;
}

std::string HeadlessForm::item_text(int id) const {
    const Item* item = find_item(id);
    return item != nullptr ? item->text : std::string{};
}

void HeadlessForm::set_item_text(int id, std::string_view text) {
    // The program's setters use find_item, not find_usable_item: they also work on disabled or
    // hidden controls and after the dialog has ended. The text is stored as given, without the
    // digit filter of type_text.
    if (Item* item = find_item(id)) {
        item->text = std::string(text);
    }
}

bool HeadlessForm::is_checked(int id) const {
    const Item* item = find_item(id);
    return item != nullptr && item->checked;
}

void HeadlessForm::set_checked(int id, bool checked) {
    Item* item = find_item(id);
    // Sets this one control and sends no command: the rest of a radio group keeps its state, and a
    // handler can call this from on_command without being called again.
    if (item != nullptr && is_checkable_kind(item->kind)) {
        item->checked = checked;
    }
}

bool HeadlessForm::is_enabled(int id) const {
    const Item* item = find_item(id);
    return item != nullptr && item->enabled;
}

void HeadlessForm::set_enabled(int id, bool enabled) {
    if (Item* item = find_item(id)) {
        item->enabled = enabled;
    }
}

void HeadlessForm::add_list_entry(int id, std::string_view entry) {
    Item* item = find_item(id);
    if (item != nullptr && item->kind == ControlKind::List) {
        // Appending leaves the positions of earlier entries, and with them the current selection,
        // intact; equal entries are kept.
        item->entries.emplace_back(entry);
    }
}

int HeadlessForm::list_entry_count(int id) const {
    const Item* item = find_item(id);
    return item != nullptr ? static_cast<int>(item->entries.size()) : 0;
}

int HeadlessForm::list_selection(int id) const {
    const Item* item = find_item(id);
    return item != nullptr ? item->selection : -1;
}

void HeadlessForm::set_list_selection(int id, int index) {
    Item* item = find_item(id);
    if (item == nullptr || item->kind != ControlKind::List) {
        return;
    }
    // A position outside the list clears the selection and the edit part.
    if (index < 0 || index >= static_cast<int>(item->entries.size())) {
        item->selection = -1;
        item->text.clear();
        return;
    }
    // Selection and text change together. With the entries "a" and "b", index 1 gives selection 1
    // and text "b", while index 2 gives -1 and an empty text.
    item->selection = index;
    item->text = item->entries[static_cast<std::size_t>(index)];
}

bool HeadlessForm::is_menu_checked(int command) const {
    auto it = menu_.find(command);
    return it != menu_.end() && it->second.checked;
}

void HeadlessForm::set_menu_checked(int command, bool checked) {
    if (auto it = menu_.find(command); it != menu_.end()) {
        it->second.checked = checked;
    }
}

bool HeadlessForm::is_menu_greyed(int command) const {
    auto it = menu_.find(command);
    return it != menu_.end() && it->second.greyed;
}

void HeadlessForm::set_menu_greyed(int command, bool greyed) {
    if (auto it = menu_.find(command); it != menu_.end()) {
        it->second.greyed = greyed;
    }
}

void HeadlessForm::set_plot(int id, const PlotData& plot) {
    Item* item = find_item(id);
    if (item != nullptr && item->kind == ControlKind::Plot) {
        item->plot = plot;
        // Counts calls, not changes: setting the same plot again adds one too.
        ++item->plot_updates;
    }
}

void HeadlessForm::end_dialog(int result) {
    // Only marks the end: user actions stop from here on, while the items stay readable and a
    // handler can finish its work on them. A second call replaces the result.
    ended_ = true;
    end_result_ = result;
}

// --- helpers ---

HeadlessForm::Item* HeadlessForm::find_item(int id) {
    auto it = items_.find(id);
    return it != items_.end() ? &it->second : nullptr;
}

const HeadlessForm::Item* HeadlessForm::find_item(int id) const {
    auto it = items_.find(id);
    return it != items_.end() ? &it->second : nullptr;
}

// A control the user can reach: the dialog still runs, the control exists, is enabled and shown.
HeadlessForm::Item* HeadlessForm::find_usable_item(int id) {
    Item* item = find_item(id);
    // The gate for user actions on controls; the calls the program makes go through find_item
    // instead.
    if (ended_ || item == nullptr || !item->enabled || !item->visible) {
        return nullptr;
    }
    return item;
}

void HeadlessForm::send_command(int command) {
    if (handler_ != nullptr) {
        // The handler runs before this returns and may change items or end the dialog, so the user
        // actions send their command as their last step.
        handler_->on_command(*this, command);
    }
}

void HeadlessForm::check_in_group(const Item& item) {
    // template_ cannot be null here, since an Item exists only when a template was found. In a
    // group of 101, 102 and 103, a click on 102 checks it and unchecks the other two; members
    // without a number have no Item and are passed over.
    for (const ControlTemplate& member : radio_group_at(*template_, item.index)) {
        if (Item* other = find_item(member.id)) {
            other->checked = member.id == template_->controls[item.index].id;
        }
    }
}

void HeadlessForm::focus_item(int id) {
    // An unknown number leaves the earlier focus in place.
    if (has_item(id)) {
        focused_item_ = id;
    }
}

void HeadlessForm::set_progress(std::optional<int> percent) {
    // Hiding the bar is not recorded but does reset the comparison: 10, 10, none, 10 records 10
    // twice, once at the start and once when the bar comes back.
    if (percent && percent != progress_) {
        progress_shown_.push_back(*percent);
    }
    progress_ = percent;
}

}  // namespace vl::headless
