#pragma once
// Reads in-memory dialog and menu templates back, field by field as Windows reads them, so that
// the tests compare what a window would be built from with the templates of resources/.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "resources/templates.h"

namespace vl::win32gui::testing {

class ByteReader {
  public:
    explicit ByteReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    std::uint16_t word() {
        need(2);
        const auto value = static_cast<std::uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return value;
    }
    std::uint32_t dword() {
        const std::uint32_t low = word();
        return low | (static_cast<std::uint32_t>(word()) << 16);
    }
    std::uint8_t byte() {
        need(1);
        return bytes_[at_++];
    }
    std::u16string text() {
        std::u16string value;
        for (std::uint16_t unit = word(); unit != 0; unit = word()) {
            value += static_cast<char16_t>(unit);
        }
        return value;
    }
    DialogRect rect() {
        DialogRect r;
        r.x = static_cast<std::int16_t>(word());
        r.y = static_cast<std::int16_t>(word());
        r.width = static_cast<std::int16_t>(word());
        r.height = static_cast<std::int16_t>(word());
        return r;
    }
    // A dialog item starts on a four-byte boundary; the padding must be zeros.
    void skip_to_dword() {
        while (at_ % 4 != 0) {
            if (byte() != 0) {
                throw std::runtime_error("padding that is not zero");
            }
        }
    }
    bool at_end() const { return at_ == bytes_.size(); }

  private:
    void need(std::size_t n) const {
        if (at_ + n > bytes_.size()) {
            throw std::runtime_error("template ends early");
        }
    }
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

// A class, menu or resource given by number (0xFFFF, then the number) or by name.
struct NameOrNumber {
    std::uint16_t number = 0;
    std::u16string name;
};

inline NameOrNumber read_name_or_number(ByteReader& in) {
    NameOrNumber result;
    const std::uint16_t first = in.word();
    if (first == 0xFFFF) {
        result.number = in.word();
    } else if (first != 0) {
        result.name = static_cast<char16_t>(first);
        result.name += in.text();
    }
    return result;
}

struct ReadItem {
    std::uint32_t help_id = 0;
    std::uint32_t ex_style = 0;
    std::uint32_t style = 0;
    DialogRect place;
    std::uint32_t id = 0;
    NameOrNumber window_class;
    std::u16string text;
    std::uint16_t extra_bytes = 0;
};

struct ReadDialog {
    std::uint16_t version = 0;
    std::uint16_t signature = 0;
    std::uint32_t style = 0;
    DialogRect size;
    NameOrNumber menu;
    NameOrNumber window_class;
    std::u16string caption;
    std::uint16_t points = 0;
    std::uint16_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t charset = 0;
    std::u16string font;
    std::vector<ReadItem> items;
    bool whole = false;  // nothing left over after the last item
};

inline ReadDialog read_dialog_template(const std::vector<std::uint8_t>& bytes) {
    ByteReader in(bytes);
    ReadDialog d;
    d.version = in.word();
    d.signature = in.word();
    in.dword();  // help context
    in.dword();  // extended style
    d.style = in.dword();
    const std::uint16_t count = in.word();
    d.size = in.rect();
    d.menu = read_name_or_number(in);
    d.window_class = read_name_or_number(in);
    d.caption = in.text();
    d.points = in.word();
    d.weight = in.word();
    d.italic = in.byte();
    d.charset = in.byte();
    d.font = in.text();
    for (std::uint16_t i = 0; i < count; ++i) {
        in.skip_to_dword();
        ReadItem item;
        item.help_id = in.dword();
        item.ex_style = in.dword();
        item.style = in.dword();
        item.place = in.rect();
        item.id = in.dword();
        item.window_class = read_name_or_number(in);
        item.text = in.text();
        item.extra_bytes = in.word();
        d.items.push_back(item);
    }
    d.whole = in.at_end();
    return d;
}

// One menu item as read back: its flags, its command (popups have none) and its items.
struct ReadMenuItem {
    std::uint16_t flags = 0;
    std::uint16_t command = 0;
    std::u16string text;
    std::vector<ReadMenuItem> items;
};

inline constexpr std::uint16_t kReadMenuPopup = 0x0010;
inline constexpr std::uint16_t kReadMenuEnd = 0x0080;

// Items up to and including the one marked as the last of its level.
inline std::vector<ReadMenuItem> read_menu_level(ByteReader& in) {
    std::vector<ReadMenuItem> level;
    for (bool last = false; !last;) {
        ReadMenuItem item;
        item.flags = in.word();
        const bool popup = (item.flags & kReadMenuPopup) != 0;
        if (!popup) {
            item.command = in.word();
        }
        item.text = in.text();
        if (popup) {
            item.items = read_menu_level(in);
        }
        last = (item.flags & kReadMenuEnd) != 0;
        level.push_back(item);
    }
    return level;
}

struct ReadMenu {
    std::uint16_t version = 0;
    std::uint16_t offset = 0;
    std::vector<ReadMenuItem> bar;
    bool whole = false;
};

inline ReadMenu read_menu_template(const std::vector<std::uint8_t>& bytes) {
    ByteReader in(bytes);
    ReadMenu menu;
    menu.version = in.word();
    menu.offset = in.word();
    menu.bar = read_menu_level(in);
    menu.whole = in.at_end();
    return menu;
}

}  // namespace vl::win32gui::testing
