// UTF-8 to UTF-16 and back.

#include "win32gui/utf16_text.h"

namespace vl::win32gui {
namespace {

// Converts text between UTF-8 and UTF-16 one character at a time. to_utf16 takes each character
// and its length from decode_at and splits those above 0xFFFF into surrogate pairs; to_utf8 joins
// the pairs again and writes bytes through append_utf8. Malformed input does not stop either
// direction: it turns into this replacement character and reading goes on.
constexpr char32_t kReplacement = 0xFFFD;

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The character at text[at], and how many bytes it takes; a malformed one reads as U+FFFD of
// one byte, so that the next byte starts over.
struct Decoded {
    char32_t code = kReplacement;
    std::size_t length = 1;
};

// The lead bytes of the multi-byte forms: the bits that tell the form, the length, and the
// smallest character that needs it (a smaller one in that form is overlong).
struct LeadForm {
    unsigned char mask;
    unsigned char value;
    std::size_t length;
    char32_t smallest;
};
constexpr LeadForm kLeadForms[] = {
    {0xE0, 0xC0, 2, 0x80},
    {0xF0, 0xE0, 3, 0x800},
    {0xF8, 0xF0, 4, 0x10000},
};

Decoded decode_at(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    for (const LeadForm& form : kLeadForms) {
        if ((lead & form.mask) != form.value) {
            continue;
        }
        // A sequence cut off by the end of the text counts as malformed, which also keeps the loop
        // below within the text.
        if (at + form.length > text.size()) {
            return {};
        }
        // The bits outside the mask are the payload: 0xC3 gives 3, and a following 0xA9 makes it
        // 0xE9.
        char32_t code = lead & static_cast<unsigned char>(~form.mask);
        for (std::size_t i = 1; i < form.length; ++i) {
            const auto byte = static_cast<unsigned char>(text[at + i]);
            if (!is_continuation(byte)) {
                return {};
            }
            code = (code << 6) | (byte & 0x3F);
        }
        // Refuses overlong forms such as 0xC0 0x80, values past the last Unicode character and
        // surrogates, which UTF-8 must not contain.
        if (code < form.smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return {};
        }
        return {code, form.length};
    }
    // Reached by a stray continuation byte or a lead byte of 0xF8 and above.
    return {};
}

// Expects a code of at most 0x10FFFF that is no surrogate; to_utf8 sees to both.
void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::u16string to_utf16(std::string_view text) {
    std::u16string out;
    // Enough for the whole result, as no character takes more UTF-16 units than it has UTF-8
    // bytes.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Decoded c = decode_at(text, at);
        at += c.length;
        if (c.code < 0x10000) {
            out += static_cast<char16_t>(c.code);
        } else {
            // U+1F600 leaves 0xF600, which becomes the pair 0xD83D 0xDE00.
            const char32_t offset = c.code - 0x10000;
            out += static_cast<char16_t>(0xD800 + (offset >> 10));
            out += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        }
    }
    return out;
}

std::string to_utf8(std::u16string_view text) {
    std::string out;
    // Only a starting size: one unit can need three bytes.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (is_high_surrogate(unit) && at + 1 < text.size() && is_low_surrogate(text[at + 1])) {
            const char32_t high = unit - 0xD800;
            // The increment consumes the second half, so the loop does not meet it again as a lone
            // surrogate.
            const char32_t low = text[++at] - 0xDC00;
            append_utf8(out, 0x10000 + (high << 10) + low);
        } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
            append_utf8(out, kReplacement);
        } else {
            append_utf8(out, unit);
        }
    }
    return out;
}

}  // namespace vl::win32gui
