#include "params/param_set.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "controller/controller_identity.h"
#include "core/filled_text.h"
#include "params/form_controls.h"
#include "resources/ids.h"
#include "resources/templates.h"
#include "resources/texts.h"

namespace vl {
namespace {

using Json = nlohmann::ordered_json;

// Keys, in the order the file holds them.
constexpr const char* kFormatKey = "format";
constexpr const char* kControllerKey = "controller";
constexpr const char* kPulseWordsKey = "pulse_words";
constexpr const char* kSwitchingKey = "switching_frequency";
constexpr const char* kGovernorWordKey = "governor_word";
constexpr const char* kGovernorFrequencyKey = "governor_max_frequency_hz";
constexpr const char* kVersionWordKey = "version_word";
constexpr const char* kTypeBitsKey = "type_bits";
constexpr const char* kClockKey = "clock_mhz";
constexpr const char* kVersionTextKey = "version";
constexpr const char* kIndexKey = "index";
constexpr const char* kTextKey = "text";

// A cell holds one byte; the counters and the two percentages are shown as read.
constexpr int kByteMax = 255;
constexpr int kWordMax = 0xFFFF;
constexpr int kFrequencyMaxHz = 1'000'000;
// Pulses keep the two decimals the form shows.
constexpr double kPulseDecimals = 100.0;
// A set nests two levels (the document, then the controller, a choice or the pulse words). Far
// deeper nesting is no set, and every step that walks the value (printing it, comparing it) would
// go as deep on the stack: such a file is refused while it is read.
constexpr int kDeepestNesting = 16;
// A refusal shows a value only as far as it stays short; a longer one is named by its kind.
constexpr std::size_t kLongestValueShown = 40;

// Which texts of a choice: the German ones a set file keeps, or the ones the form shows.
enum class ChoiceTexts { German, Shown };

// The labels of a radio group, in the group's order.
template <typename Radios>
std::vector<std::string_view> radio_texts(const Radios& radios,
                                          ChoiceTexts which = ChoiceTexts::German) {
    std::vector<std::string_view> texts;
    const DialogTemplate* dialog = find_dialog_template(ids::kMainDialog);
    for (const auto& radio : radios) {
        const ControlTemplate* control = dialog ? find_control(*dialog, radio_id(radio)) : nullptr;
        if (control == nullptr) {
            texts.emplace_back();
        } else {
            texts.push_back(which == ChoiceTexts::German ? control->german : shown_text(*control));
        }
    }
    return texts;
}

// The value for a refusal: as the file spells it while that is short, else what kind it is.
std::string value_shown(const Json& value) {
    if (value.is_structured()) {
        return std::string(
            vl::text(value.is_array() ? TextId::ParamsSetAnArray : TextId::ParamsSetAnObject));
    }
    std::string shown = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return shown.size() <= kLongestValueShown
               ? shown
               : filled_text(vl::text(TextId::ParamsSetALong), {{"kind", value.type_name()}});
}

// A text from the file for a refusal: cut when it is long.
std::string text_shown(const std::string& text) {
    return text.size() <= kLongestValueShown ? text : text.substr(0, kLongestValueShown) + "...";
}

// Parses text as JSON without building anything nested deeper than kDeepestNesting; nesting
// beyond it is refused with the field it stands in. The parser keeps its own depth on the heap,
// so even a file of nothing but brackets is read without deep recursion.
std::variant<Json, SetRefusal> parse_shallow_json(std::string_view text) {
    std::vector<std::string> keys;  // the key of each enclosing object, "" for an array
    std::optional<SetRefusal> too_deep;
    const auto callback = [&](int depth, nlohmann::json::parse_event_t event, Json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        const auto level = static_cast<std::size_t>(depth);
        if (event == Event::key) {
            keys.resize(level);
            keys[level - 1] = parsed.get<std::string>();
        }
        if (event != Event::object_start && event != Event::array_start) {
            return true;
        }
        if (keys.size() > level) {
            keys.resize(level);
        }
        if (depth < kDeepestNesting) {
            return true;
        }
        if (!too_deep) {
            std::string field;
            for (const std::string& key : keys) {
                if (!key.empty()) {
                    field += (field.empty() ? "" : ".") + text_shown(key);
                }
            }
            too_deep =
                SetRefusal{field, filled_text(vl::text(TextId::ParamsSetTooDeep),
                                              {{"levels", std::to_string(kDeepestNesting)}})};
        }
        return false;
    };
    Json document = Json::parse(text, callback, false);
    if (document.is_discarded()) {
        return SetRefusal{"", std::string(vl::text(TextId::ParamsSetNotJson))};
    }
    if (too_deep) {
        return *too_deep;
    }
    return document;
}

double two_decimals(double ms) {
    return std::round(ms * kPulseDecimals) / kPulseDecimals;
}

Json choice_json(std::string_view field, const Choice& choice) {
    if (!choice) {
        return nullptr;
    }
    const auto texts = choice_texts(field);
    Json entry;
    entry[kIndexKey] = *choice;
    const auto at = static_cast<std::size_t>(*choice);
    entry[kTextKey] = at < texts.size() ? std::string(texts[at]) : std::string();
    return entry;
}

Json optional_int(const std::optional<int>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// Reads the fields of one JSON object, noting the first refusal; after it every read gives a
// default and the refusal stands.
class ObjectReader {
  public:
    ObjectReader(const Json& object, std::string prefix, std::optional<SetRefusal>& refusal)
        : object_(object), prefix_(std::move(prefix)), refusal_(refusal) {}

    const Json* field(const char* key) {
        seen_.insert(key);
        if (refusal_) {
            return nullptr;
        }
        const auto found = object_.find(key);
        if (found == object_.end()) {
            refuse(key, TextId::ParamsSetMissing);
            return nullptr;
        }
        return &*found;
    }

    // A field a set may leave out: nothing, without a refusal, when it is missing.
    const Json* optional_field(const char* key) {
        seen_.insert(key);
        const auto found = object_.find(key);
        return refusal_ || found == object_.end() ? nullptr : &*found;
    }

    int integer(const char* key, int low, int high) {
        const Json* value = field(key);
        return value ? integer_of(key, *value, low, high) : low;
    }

    std::optional<int> optional_integer(const char* key, int low, int high) {
        const Json* value = field(key);
        if (!value || value->is_null()) {
            return std::nullopt;
        }
        return integer_of(key, *value, low, high);
    }

    bool boolean(const char* key) {
        const Json* value = field(key);
        if (!value) {
            return false;
        }
        if (!value->is_boolean()) {
            refuse(key, TextId::ParamsSetNotBoolean);
            return false;
        }
        return value->get<bool>();
    }

    double pulse(const char* key) {
        const Json* value = field(key);
        if (!value) {
            return 0;
        }
        if (!value->is_number()) {
            refuse(key, TextId::ParamsSetNotNumber);
            return 0;
        }
        const double ms = value->get<double>();
        if (!(ms >= 0 && ms <= kParamSetMaxPulseMs)) {
            refuse(key, TextId::ParamsSetPulseRange);
            return 0;
        }
        return two_decimals(ms);
    }

    std::string text(const char* key) {
        const Json* value = field(key);
        if (!value) {
            return {};
        }
        if (!value->is_string()) {
            refuse(key, TextId::ParamsSetNotText);
            return {};
        }
        return value->get<std::string>();
    }

    // A choice: null, or {"index": n, "text": "..."} where the text, when given, must be the
    // entry's; a text alone finds its entry.
    Choice choice(const char* key) {
        const Json* value = field(key);
        if (!value || value->is_null()) {
            return std::nullopt;
        }
        if (!value->is_object()) {
            refuse(key, TextId::ParamsSetNotChoice);
            return std::nullopt;
        }
        const auto texts = choice_texts(key);
        const int count = static_cast<int>(texts.size());
        const auto index = value->find(kIndexKey);
        const auto text = value->find(kTextKey);
        for (const auto& [inner, ignored] : value->items()) {
            if (inner != kIndexKey && inner != kTextKey) {
                refuse(key, filled_text(vl::text(TextId::ParamsSetUnknownInnerField),
                                        {{"name", text_shown(inner)}}));
                return std::nullopt;
            }
        }
        if (text != value->end() && !text->is_string()) {
            refuse(key, TextId::ParamsSetChoiceTextNotText);
            return std::nullopt;
        }
        if (index == value->end()) {
            return choice_by_text(key, text, value->end(), texts);
        }
        const int at = integer_of(key, *index, 0, count - 1);
        if (!refusal_ && text != value->end() && text->get<std::string>() != texts[at]) {
            refuse(key, filled_text(vl::text(TextId::ParamsSetChoiceOtherEntry),
                                    {{"text", text_shown(text->get<std::string>())},
                                     {"index", std::to_string(at)},
                                     {"entry", texts[at]}}));
        }
        return at;
    }

    // Refuses a key this reader did not ask for.
    void refuse_unknown() {
        if (refusal_) {
            return;
        }
        for (const auto& [key, ignored] : object_.items()) {
            if (!seen_.contains(key)) {
                refuse(text_shown(key).c_str(), TextId::ParamsSetUnknownField);
                return;
            }
        }
    }

    void refuse(const char* key, std::string reason) {
        if (!refusal_) {
            refusal_ = SetRefusal{prefix_ + key, std::move(reason)};
        }
    }
    void refuse(const char* key, TextId reason) { refuse(key, std::string(vl::text(reason))); }

  private:
    int integer_of(const char* key, const Json& value, int low, int high) {
        if (!value.is_number_integer()) {
            refuse(key, TextId::ParamsSetNotWholeNumber);
            return low;
        }
        const auto number = value.get<int64_t>();
        if (number < low || number > high) {
            refuse(key,
                   filled_text(vl::text(TextId::ParamsSetOutOfRange),
                               {{"low", std::to_string(low)}, {"high", std::to_string(high)}}));
            return low;
        }
        return static_cast<int>(number);
    }

    Choice choice_by_text(const char* key, Json::const_iterator text, Json::const_iterator end,
                          const std::vector<std::string_view>& texts) {
        if (text == end) {
            refuse(key, TextId::ParamsSetChoiceNeither);
            return std::nullopt;
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (texts[i] == text->get<std::string>()) {
                return static_cast<int>(i);
            }
        }
        refuse(key, filled_text(vl::text(TextId::ParamsSetChoiceNoEntry),
                                {{"text", text_shown(text->get<std::string>())}}));
        return std::nullopt;
    }

    const Json& object_;
    std::string prefix_;
    std::optional<SetRefusal>& refusal_;
    std::set<std::string, std::less<>> seen_;
};

SetSource read_source(ObjectReader& top, std::optional<SetRefusal>& refusal) {
    SetSource source;
    const Json* controller = top.field(kControllerKey);
    if (!controller) {
        return source;
    }
    if (!controller->is_object()) {
        top.refuse(kControllerKey, TextId::ParamsSetNotObject);
        return source;
    }
    ObjectReader reader(*controller, std::string(kControllerKey) + ".", refusal);
    source.version_text = reader.text(kVersionTextKey);
    source.version_word = reader.integer(kVersionWordKey, 0, kWordMax);
    source.type_bits = static_cast<uint8_t>(reader.integer(kTypeBitsKey, 0, kByteMax));
    source.clock_mhz = static_cast<uint8_t>(reader.integer(kClockKey, 0, kByteMax));
    reader.refuse_unknown();
    return source;
}

std::optional<std::array<uint16_t, 3>> read_pulse_words(ObjectReader& top,
                                                        std::optional<SetRefusal>& refusal) {
    const Json* words = top.optional_field(kPulseWordsKey);
    if (!words || words->is_null()) {
        return std::nullopt;
    }
    if (!words->is_object()) {
        top.refuse(kPulseWordsKey, TextId::ParamsSetNotObject);
        return std::nullopt;
    }
    ObjectReader reader(*words, std::string(kPulseWordsKey) + ".", refusal);
    std::array<uint16_t, 3> values{};
    for (std::size_t i = 0; i < kPulseFields.size(); ++i) {
        values[i] = static_cast<uint16_t>(reader.integer(kPulseFields[i].word_key, 0, kWordMax));
    }
    reader.refuse_unknown();
    return values;
}

ParamSet read_values(ObjectReader& r, std::optional<SetRefusal>& refusal) {
    ParamSet set;
    set.source = read_source(r, refusal);
    for (const PulseField& pulse : kPulseFields) {
        set.*pulse.ms = r.pulse(pulse.set_key);
    }
    set.pulse_words = read_pulse_words(r, refusal);
    for (const ListField& list : kListFields) {
        set.*list.choice = r.choice(list.set_key);
    }
    for (const NumberField& number : kNumberFields) {
        set.*number.number = r.integer(number.set_key, 0, kByteMax);
    }
    set.switching = r.choice(kSwitchingKey);
    for (const RadioField& field : kRadioFields) {
        set.*field.choice = r.choice(field.set_key);
    }
    for (const CheckField& check : kCheckFields) {
        set.*check.checked = r.boolean(check.set_key);
    }
    set.governor_word = static_cast<uint16_t>(r.integer(kGovernorWordKey, 0, kWordMax));
    set.governor_max_frequency_hz = r.optional_integer(kGovernorFrequencyKey, 1, kFrequencyMaxHz);
    for (std::size_t i = 0; i < kCounterCells.size(); ++i) {
        set.log_counters[i] = r.optional_integer(kCounterCells[i].set_key, 0, kByteMax);
    }
    return set;
}

Json values_json(const ParamSet& set) {
    Json values;
    for (const PulseField& pulse : kPulseFields) {
        values[pulse.set_key] = two_decimals(set.*pulse.ms);
    }
    if (set.pulse_words) {
        Json& words = values[kPulseWordsKey];
        for (std::size_t i = 0; i < kPulseFields.size(); ++i) {
            words[kPulseFields[i].word_key] = (*set.pulse_words)[i];
        }
    } else {
        values[kPulseWordsKey] = nullptr;
    }
    for (const ListField& list : kListFields) {
        values[list.set_key] = choice_json(list.set_key, set.*list.choice);
    }
    for (const NumberField& number : kNumberFields) {
        values[number.set_key] = set.*number.number;
    }
    values[kSwitchingKey] = choice_json(kSwitchingKey, set.switching);
    for (const RadioField& field : kRadioFields) {
        values[field.set_key] = choice_json(field.set_key, set.*field.choice);
    }
    for (const CheckField& check : kCheckFields) {
        values[check.set_key] = set.*check.checked;
    }
    values[kGovernorWordKey] = set.governor_word;
    values[kGovernorFrequencyKey] = optional_int(set.governor_max_frequency_hz);
    for (std::size_t i = 0; i < kCounterCells.size(); ++i) {
        values[kCounterCells[i].set_key] = optional_int(set.log_counters[i]);
    }
    return values;
}

std::string hex_family(int version_word) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const int family = version_family(version_word);
    std::string text = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) {
        text += kDigits[(family >> shift) & 0xF];
    }
    return text;
}

}  // namespace

std::string SetRefusal::text() const {
    return field.empty() ? reason : field + ": " + reason;
}

namespace {

std::vector<std::string_view> texts_of_choice(std::string_view field, ChoiceTexts which) {
    const bool german = which == ChoiceTexts::German;
    if (field == kTimingField.set_key) {
        const auto entries = german ? timing_list_entries() : shown_timing_list_entries();
        return {entries.begin(), entries.end()};
    }
    if (field == kBrakeField.set_key) {
        const auto entries = german ? brake_list_entries() : shown_brake_list_entries();
        return {entries.begin(), entries.end()};
    }
    if (field == kSwitchingKey) {
        return radio_texts(kSwitchingRadios, which);
    }
    for (const RadioField& radio_field : kRadioFields) {
        if (field == radio_field.set_key) {
            return radio_texts(radio_field.radios, which);
        }
    }
    return {};
}

}  // namespace

std::vector<std::string_view> choice_texts(std::string_view field) {
    return texts_of_choice(field, ChoiceTexts::German);
}

std::vector<std::string_view> shown_choice_texts(std::string_view field) {
    return texts_of_choice(field, ChoiceTexts::Shown);
}

std::string param_set_json(const ParamSet& set) {
    Json document;
    document[kFormatKey] = kParamSetFormat;
    Json& controller = document[kControllerKey];
    controller[kVersionTextKey] = set.source.version_text;
    controller[kVersionWordKey] = set.source.version_word;
    controller[kTypeBitsKey] = set.source.type_bits;
    controller[kClockKey] = set.source.clock_mhz;
    const Json values = values_json(set);
    for (auto entry = values.begin(); entry != values.end(); ++entry) {
        document[entry.key()] = entry.value();
    }
    // Texts of another encoding than UTF-8 cannot come from the templates; replace, never throw.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::variant<ParamSet, SetRefusal> parse_param_set(std::string_view text) {
    auto parsed = parse_shallow_json(text);
    if (const SetRefusal* refusal = std::get_if<SetRefusal>(&parsed)) {
        return *refusal;
    }
    const Json& document = std::get<Json>(parsed);
    if (!document.is_object()) {
        return SetRefusal{"", std::string(vl::text(TextId::ParamsSetNoObject))};
    }
    std::optional<SetRefusal> refusal;
    ObjectReader reader(document, "", refusal);
    const Json* format = reader.field(kFormatKey);
    if (format && (!format->is_number_integer() || format->get<int64_t>() != kParamSetFormat)) {
        return SetRefusal{kFormatKey, filled_text(vl::text(TextId::ParamsSetWrongFormat),
                                                  {{"format", value_shown(*format)}})};
    }
    ParamSet set = read_values(reader, refusal);
    reader.refuse_unknown();
    if (refusal) {
        return *refusal;
    }
    return set;
}

std::optional<SetRefusal> check_set_family(const ParamSet& set, int version_word, bool force) {
    if (force || version_family(set.source.version_word) == version_family(version_word)) {
        return std::nullopt;
    }
    return SetRefusal{kControllerKey, filled_text(vl::text(TextId::ParamsSetOtherFamily),
                                                  {{"set", hex_family(set.source.version_word)},
                                                   {"controller", hex_family(version_word)}})};
}

std::vector<SetDifference> compare_param_sets(const ParamSet& expected, const ParamSet& actual) {
    const Json want = values_json(expected);
    const Json have = values_json(actual);
    std::vector<SetDifference> differences;
    for (const auto& [key, value] : want.items()) {
        const Json& other = have.at(key);
        const bool words_unknown = key == kPulseWordsKey && (value.is_null() || other.is_null());
        if (value != other && !words_unknown) {
            differences.push_back({key, value.dump(), other.dump()});
        }
    }
    return differences;
}

}  // namespace vl
