// Parameter set files: written in a fixed order and read back as themselves, every malformed
// field refused by name, sets of another controller family refused unless forced, differences
// listed by field.

#include "params/param_set.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

namespace vl {
namespace {

using Json = nlohmann::ordered_json;

// The valid set from which the tests below start. It mixes filled values with empty ones, so both
// the value and the null form of a field go through the file. Changing a value here can change
// expectations elsewhere: the comparison test relies on the empty brake and on a control speed of
// 20, and the family test on 0x1011.
ParamSet sample_set() {
    ParamSet set;
    set.source = {0x1011, 0x1F, 16, "V 10.11-1F"};
    set.full_speed_ms = 1.95;
    set.neutral_ms = 1.5;
    set.stop_ms = 1.1;
    // The first and last words are 2000 per millisecond (1.95 gives 3900, 1.1 gives 2200), but the
    // middle one is 2840 where 1.5 would give 3000. A reader that worked the words out from the
    // times would therefore fail the round trip.
    set.pulse_words = std::array<uint16_t, 3>{3900, 2840, 2200};
    set.timing = 5;
    set.brake = std::nullopt;
    set.control_speed = 20;
    set.startup_power = 255;
    set.switching = 1;
    set.undervoltage_mode = 2;
    set.cell_setting = std::nullopt;
    set.signal_tolerance = 0;
    set.blocked_motor_protection = true;
    set.rpm_control = true;
    set.governor_word = 386;
    set.governor_max_frequency_hz = 801;
    // Covers zero, the highest value a counter may have, and a counter that is not there. Zero and
    // not there must stay different in the file.
    set.log_counters = {2, 0, 255, std::nullopt};
    return set;
}

TEST(ParamSet, ReadsBackAsItselfWithKeysInTheirFixedOrder) {
    const std::string text = param_set_json(sample_set());
    const auto parsed = parse_param_set(text);
    ASSERT_TRUE(std::holds_alternative<ParamSet>(parsed)) << std::get<SetRefusal>(parsed).text();
    // Compares whole sets, so a field that is written but not read back, or the other way round,
    // is noticed.
    EXPECT_EQ(std::get<ParamSet>(parsed), sample_set());

    std::vector<std::string> keys;
    // The ordered JSON type keeps keys as they stand in the text. The library's plain type would
    // sort them, and the order check below would say nothing about the file.
    const Json document = Json::parse(text);
    for (const auto& [key, value] : document.items()) {
        keys.push_back(key);
    }
    const std::vector<std::string> expected{"format",
                                            "controller",
                                            "full_speed_pulse_ms",
                                            "neutral_pulse_ms",
                                            "stop_pulse_ms",
                                            "pulse_words",
                                            "timing",
                                            "brake",
                                            "control_speed",
                                            "startup_power",
                                            "switching_frequency",
                                            "undervoltage_mode",
                                            "cell_setting",
                                            "signal_tolerance",
                                            "overtemp_protection",
                                            "blocked_motor_protection",
                                            "rpm_limit",
                                            "active_freewheeling",
                                            "forward_reverse",
                                            "rpm_control",
                                            "governor_word",
                                            "governor_max_frequency_hz",
                                            "log_transmitter_failures",
                                            "log_overtemperature",
                                            "log_undervoltage",
                                            "log_blocked_motor"};
    // Both the names and their order are fixed, so adding, renaming or moving a field in the file
    // means changing this list as well.
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(document["pulse_words"],
              Json::parse(R"({"full_speed": 3900, "neutral": 2840, "stop": 2200})"));
    // Choices carry the German text of their entry beside the position.
    EXPECT_NE(text.find("\"timing\": {\n    \"index\": 5,\n    \"text\": \"auto\"\n  }"),
              std::string::npos)
        << text;
    // The search text includes line breaks and indentation, so it fixes the layout of the file as
    // well as the values.
    EXPECT_NE(
        text.find("\"switching_frequency\": {\n    \"index\": 1,\n    \"text\": \"15,6 kHz\""),
        std::string::npos)
        << text;
}

// One change to a valid document and the refusal it must bring. The field has to match exactly,
// while the reason need only contain the text given here.
struct RefusalCase {
    const char* name;
    std::function<void(Json&)> change;
    const char* field;
    const char* reason;
};

class SetRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(SetRefusals, NameTheFieldAndTheReason) {
    // Starting from a document that is accepted as it stands makes the one change the sole cause
    // of the refusal.
    Json document = Json::parse(param_set_json(sample_set()));
    GetParam().change(document);
    const auto parsed = parse_param_set(document.dump());
    // If the set is accepted after all, the changed document is printed, which shows what got
    // through.
    ASSERT_TRUE(std::holds_alternative<SetRefusal>(parsed)) << document.dump();
    const SetRefusal& refusal = std::get<SetRefusal>(parsed);
    EXPECT_EQ(refusal.field, GetParam().field);
    EXPECT_NE(refusal.reason.find(GetParam().reason), std::string::npos) << refusal.reason;
}

INSTANTIATE_TEST_SUITE_P(
    ParamSet, SetRefusals,
    testing::Values(
        RefusalCase{"OtherFormat", [](Json& j) { j["format"] = 2; }, "format", "not format 1"},
        RefusalCase{"NoFormat", [](Json& j) { j.erase("format"); }, "format", "missing"},
        RefusalCase{"MissingValue", [](Json& j) { j.erase("startup_power"); }, "startup_power",
                    "missing"},
        RefusalCase{"UnknownField", [](Json& j) { j["contol_speed"] = 3; }, "contol_speed",
                    "unknown field"},
        RefusalCase{"TextForNumber", [](Json& j) { j["control_speed"] = "20"; }, "control_speed",
                    "not a whole number"},
        RefusalCase{"FractionForCounter", [](Json& j) { j["log_undervoltage"] = 1.5; },
                    "log_undervoltage", "not a whole number"},
        RefusalCase{"CounterAboveAByte", [](Json& j) { j["log_overtemperature"] = 256; },
                    "log_overtemperature", "out of range 0 to 255"},
        RefusalCase{"PulseBeyondItsWord", [](Json& j) { j["full_speed_pulse_ms"] = 40.0; },
                    "full_speed_pulse_ms", "out of range"},
        RefusalCase{"NegativePulse", [](Json& j) { j["stop_pulse_ms"] = -0.5; }, "stop_pulse_ms",
                    "out of range"},
        RefusalCase{"EntryBeyondTheList",
                    [](Json& j) {
                        // The list has four entries at positions 0 to 3, so 4 is the first one
                        // past the end. The double braces make an object with one key, because the
                        // JSON library turns a list of pairs that begin with a string into an
                        // object.
                        j["brake"] = {{"index", 4}};
                    },
                    "brake", "out of range 0 to 3"},
        RefusalCase{"TextOfAnotherEntry",
                    [](Json& j) {
                        // Position and text must agree when both are given. "auto" is entry 5 of
                        // the timing list, so together with position 1 it is refused instead of
                        // one of them winning.
                        j["timing"] = {{"index", 1}, {"text", "auto"}};
                    },
                    "timing", "is not entry 1"},
        RefusalCase{"UnknownText",
                    [](Json& j) {
                        // Without a position the entry is looked up by its text, and the reason
                        // quotes the text that was not found.
                        j["cell_setting"] = {{"text", "4 Lipos"}};
                    },
                    "cell_setting", "no entry \"4 Lipos\""},
        RefusalCase{"FlagAsNumber", [](Json& j) { j["rpm_limit"] = 1; }, "rpm_limit",
                    "not true or false"},
        RefusalCase{"VersionWordTooWide", [](Json& j) { j["controller"]["version_word"] = 70000; },
                    "controller.version_word", "out of range"},
        RefusalCase{"NoObject",
                    [](Json& j) {
                        // The fault lies in the document as a whole, so there is no field to name
                        // and the expected field is empty.
                        j = Json::array({1, 2});
                    },
                    "", "no JSON object"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST(ParamSet, TextThatIsNoJsonIsRefused) {
    // An empty text, one cut off after the first brace, one with a trailing comma and one that is
    // not valid UTF-8. They share one reason, with no detail from the parser.
    for (const char* text : {"", "{", "{\"format\": 1,}", "\xff\xfe"}) {
        const auto parsed = parse_param_set(text);
        ASSERT_TRUE(std::holds_alternative<SetRefusal>(parsed)) << text;
        EXPECT_EQ(std::get<SetRefusal>(parsed).reason, "not a JSON document");
    }
}

// Nesting far deeper than any set, in the field named: a stack of brackets walked recursively
// (to print or compare it) would overflow the stack, so the reader refuses it while parsing.
TEST(ParamSet, DeepNestingIsRefusedByItsFieldWithoutTheValue) {
    // Gives the stated number of opening brackets followed by as many closing ones, so nested(2)
    // is "[[]]" and the depth equals the argument.
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    const std::string set = param_set_json(sample_set());
    const std::string long_text(100'000, 'x');
    Json with_long_text = Json::parse(set);
    // Put in through the JSON type and not by joining strings, so the rest of the document stays a
    // valid set and the timing text is what gets refused.
    with_long_text["timing"] = {{"text", long_text}};
    // The field is the path of keys leading to the place, joined by dots. Array levels add nothing
    // to it, so an object inside the array under "index" gives "timing.index.a", and brackets at
    // the very top give an empty path. Long values are not repeated in full: a format text is only
    // called a long string, and an unknown entry is cut to 40 characters followed by dots.
    struct Case {
        std::string text;
        const char* field;
        std::string reason;
    } cases[] = {
        {"{\"format\": " + nested(80'000) + "}", "format", "nested deeper than 16 levels"},
        {"{\"format\": 1, \"controller\": {\"version\": " + nested(500) + "}}",
         "controller.version", "nested deeper than 16 levels"},
        {"{\"format\": 1, \"timing\": {\"index\": [{\"a\": " + nested(40) + "}]}}",
         "timing.index.a", "nested deeper than 16 levels"},
        {nested(80'000), "", "nested deeper than 16 levels"},
        {"{\"format\": \"" + long_text + "\"}", "format", "format (a long string) is not format 1"},
        {"{\"format\": [1, 2]}", "format", "format (an array) is not format 1"},
        {"{\"format\": 2}", "format", "format 2 is not format 1"},
        {with_long_text.dump(), "timing", "no entry \"" + long_text.substr(0, 40) + "...\""},
    };
    for (const Case& c : cases) {
        const auto parsed = parse_param_set(c.text);
        ASSERT_TRUE(std::holds_alternative<SetRefusal>(parsed)) << c.field;
        const SetRefusal& refusal = std::get<SetRefusal>(parsed);
        EXPECT_EQ(refusal.field, c.field);
        // Compared in full, unlike in the refusal cases above, so a reason that carried the long
        // value along would fail here.
        EXPECT_EQ(refusal.reason, c.reason);
    }
    // Nesting as deep as the limit is still read, and judged by its fields as usual.
    Json document = Json::parse(set);
    // The document itself is level 1 and "timing" level 2, so 14 brackets reach exactly 16. One
    // more would bring the nesting refusal instead of the one about the number.
    document["timing"]["index"] = Json::parse(nested(14));
    const auto parsed = parse_param_set(document.dump());
    ASSERT_TRUE(std::holds_alternative<SetRefusal>(parsed));
    EXPECT_EQ(std::get<SetRefusal>(parsed).text(), "timing: not a whole number");
}

TEST(ParamSet, ASetOfAnotherFamilyIsRefusedUnlessForced) {
    const ParamSet set = sample_set();  // family 0x1000
    // Only the leading digit of the version word counts here: the set's 0x1011 and the
    // controller's 0x1003 both belong to family 0x1000, although the versions differ. 0x3005
    // belongs to 0x3000.
    EXPECT_EQ(check_set_family(set, 0x1003, false), std::nullopt);
    const auto refusal = check_set_family(set, 0x3005, false);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->text(),
              "controller: read from a controller of family 0x1000, this one is of family 0x3000");
    // The same pair that was refused above passes with the last argument set, so forcing skips the
    // family check and nothing about the set has to change.
    EXPECT_EQ(check_set_family(set, 0x3005, true), std::nullopt);
}

TEST(ParamSet, DifferencesAreListedByFieldWithBothValues) {
    ParamSet other = sample_set();
    EXPECT_TRUE(compare_param_sets(sample_set(), other).empty());
    other.source.version_text = "V 10.12-1F";  // where a set came from is no difference
    other.control_speed = 30;
    // Changed after the control speed but listed before it below: the differences follow the order
    // of the fields in the file, not the order of the changes.
    other.brake = 1;
    const auto differences = compare_param_sets(sample_set(), other);
    ASSERT_EQ(differences.size(), 2u);
    EXPECT_EQ(differences[0].field, "brake");
    // The first set gives the expected value and the second the actual one. An empty choice
    // appears as "null", and a filled one as compact JSON with position and German text, the same
    // two parts as in the file but without its line breaks.
    EXPECT_EQ(differences[0].expected, "null");
    EXPECT_EQ(differences[0].actual, "{\"index\":1,\"text\":\"hart\"}");
    EXPECT_EQ(differences[1].field, "control_speed");
    EXPECT_EQ(differences[1].expected, "20");
    EXPECT_EQ(differences[1].actual, "30");
}

}  // namespace
}  // namespace vl
