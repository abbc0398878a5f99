#pragma once
// The tables behind find_dialog_template and find_menu_template, one file per template.

#include "resources/templates.h"

namespace vl::tables {

const DialogTemplate& main_dialog();
const DialogTemplate& lock_dialog();
const DialogTemplate& governor_dialog();
const DialogTemplate& speed_dialog();
const DialogTemplate& port_assign_dialog();
const DialogTemplate& kept_sets_dialog();
const DialogTemplate& language_dialog();
const MenuTemplate& main_menu();

}  // namespace vl::tables

namespace vl::tables {

// Short builders that keep the tables one line per control.
constexpr ControlTemplate control(int id, ControlKind kind, std::string_view german,
                                  std::string_view english, int group, DialogRect place,
                                  ControlStart start = {}) {
    ControlTemplate c;
    c.id = id;
    c.kind = kind;
    c.german = german;
    c.english = english;
    c.group = group;
    c.place = place;
    c.start = start;
    return c;
}

constexpr ControlTemplate group_box(int id, std::string_view german, std::string_view english,
                                    DialogRect place) {
    return control(id, ControlKind::GroupBox, german, english, kNoGroup, place);
}

constexpr ControlTemplate label(int id, std::string_view german, std::string_view english,
                                int group, DialogRect place, ControlStart start = {}) {
    return control(id, ControlKind::Label, german, english, group, place, start);
}

// An edit or list: no caption of its own, named by its buddy label.
constexpr ControlTemplate field(int id, ControlKind kind, int group, DialogRect place, int buddy,
                                ControlStart start = {}) {
    ControlTemplate c = control(id, kind, {}, {}, group, place, start);
    c.buddy = buddy;
    return c;
}

inline constexpr ControlStart kDisabled{false, false, true, false};
inline constexpr ControlStart kHidden{true, false, false, false};
inline constexpr ControlStart kStartsGroup{true, false, true, true};
inline constexpr ControlStart kDisabledStartsGroup{false, false, true, true};

}  // namespace vl::tables
