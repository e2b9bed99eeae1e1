/*
 * Round-trips text through records in JSON and TOML and compares the rewritten text, or the error,
 * with what is expected. The sample types describe themselves through hooks: a static record(),
 * enum_names and variant_form. The record, enumeration and variant cases for JSON are tables that
 * go through reread<T>, so one table holds accepted and refused input alike. The other tests
 * mostly call the parsers and writers directly, to pin number kinds, nesting depth, layout, key
 * order and the place named in an error.
 */
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "veldra-base/hash_map.hpp"
#include "veldra-base/math.hpp"
#include "veldra-base/records/json.hpp"
#include "veldra-base/records/toml.hpp"

// Outside `veldra`, as the game's records are, so that the hooks must be found beside their types.
namespace sample {
namespace {

using namespace veldra;
using testing::HasSubstr;
using testing::StartsWith;

enum class Site { Lake, Peak };

// The argument only selects this overload by its type. Peak stands twice: both names are read, but
// the first one listed is written, so the order of the entries matters.
constexpr auto enum_names(Site) {
    return std::to_array<EnumName<Site>>({{Site::Lake, "Lake"}, {Site::Peak, "Peak"}, {Site::Peak, "Summit"}});
}

struct Piece {
    std::uint32_t id = 0;
    Vec3 at{0.0f};
    float span = 1.2f;

    bool operator==(const Piece&) const = default;
    // The initialiser of `id` does not make it optional: `{}` fails with "missing field `id`".
    // `span` may be absent, and is left out again when it equals 1.2.
    static Record<Piece> record() {
        return {"Piece",
                {field<&Piece::id>("id").alias("fdid"), field<&Piece::at>("at"),
                 field<&Piece::span>("span").omit_default()}};
    }
};

// Absent fields are accepted here, while a key that matches no field is an error. The default of
// `muted` is not empty, so a Level with an empty list differs from a default one.
struct Level {
    std::vector<Piece> pieces;
    std::string name;
    std::optional<Site> site;
    HashMap<std::uint8_t, std::int32_t> ratings;
    std::vector<std::uint64_t> muted{7};

    bool operator==(const Level&) const = default;
    static Record<Level> record() {
        return Record<Level>("Level",
                             {field<&Level::pieces>("pieces"), field<&Level::name>("name"), field<&Level::site>("site"),
                              field<&Level::ratings>("ratings"), field<&Level::muted>("muted")})
            .all_defaulted()
            .deny_unknown();
    }
};

struct Root {
    static constexpr std::string_view wire_name = "Root";
    float seconds = 0.0f;
    // A bare record is its single field's value on the wire: `{"Root":2.0}`, with no inner
    // `seconds` key.
    static Record<Root> record() { return Record<Root>("Root", {field<&Root::seconds>("seconds")}).bare(); }
};

struct Stun {
    static constexpr std::string_view wire_name = "Stun";
    float seconds = 0.0f;
    std::uint32_t spell = 0;
    // Written by position, as in `[1.5,9]`, so reordering the fields would change the format.
    static Record<Stun> record() {
        return Record<Stun>("Stun", {field<&Stun::seconds>("seconds"), field<&Stun::spell>("spell")}).as_array();
    }
};

struct Ping {
    static constexpr std::string_view wire_name = "Ping";
};

using Status = std::variant<Root, Stun, Ping>;

// A std::variant alias has no namespace of its own; the hook is found through the alternatives,
// which live in this one. Without a tag name, the alternative's name is the single key around its
// content, or a plain string for Ping.
constexpr VariantForm variant_form(const Status*) {
    return {"Status"};
}

struct Hold {
    static constexpr std::string_view wire_name = "Hold";
    std::optional<Status> status;
    std::vector<std::pair<std::string, bool>> args;
    Value data;
    // An empty `s` is written as null because it lacks omit_default; empty `args` and `data`
    // vanish.
    static Record<Hold> record() {
        return {"Hold",
                {field<&Hold::status>("s"), field<&Hold::args>("args").omit_default(),
                 field<&Hold::data>("data").omit_default()}};
    }
};

using Message = std::variant<Ping, Hold>;

// The second entry names the tag key, which is written first, beside the alternative's own fields,
// but is accepted at any position when read.
constexpr VariantForm variant_form(const Message*) {
    return {"Message", "t"};
}

/// What the text reads as, written again; or the error.
template <class T>
std::string reread(std::string_view json) {
    const auto read = from_json<T>(json);
    return read ? to_json(*read) : read.error();
}

using Cases = std::vector<std::pair<std::string, std::string>>;

TEST(Records, FieldsAreMatchedAndFaultsNamed) {
    // Unknown keys are skipped even when repeated, while a repeated known field is refused. An
    // integer is accepted for a float (1 becomes 1.0), but 7.0 is not accepted for a u32, and
    // 4294967296 is one past its largest value.
    const Cases cases{
        {R"({"x":{},"at":[1,2,0.1],"x":1,"fdid":4})", R"({"id":4,"at":[1.0,2.0,0.1]})"},
        {R"([4,[1,2,3]])", R"({"id":4,"at":[1.0,2.0,3.0]})"},
        {R"([4,[1,2,3],2])", R"({"id":4,"at":[1.0,2.0,3.0],"span":2.0})"},
        {R"([4])", "invalid length 1, expected struct Piece with 3 elements"},
        {R"([4,[1,2,3],2,2])", "invalid length 4, expected 3 elements in sequence"},
        {R"({})", "missing field `id`"},
        {R"({"id":1,"id":1})", "duplicate field `id`"},
        {R"({"id":-1})", "invalid value: integer `-1`, expected u32"},
        {R"({"id":4294967296})", "invalid value: integer `4294967296`, expected u32"},
        {R"({"id":7.0})", "invalid type: floating point `7.0`, expected u32"},
        {R"({"span":null})", "invalid type: null, expected f32"},
        {R"({"at":[1,2]})", "invalid length 2, expected a sequence of length 3"},
        {R"("a\n")", R"(invalid type: string "a\n", expected struct Piece)"},
    };
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(reread<Piece>(json), expected) << json;
}

TEST(Records, EnumerationsReadAliasesAndWriteTheFirstName) {
    const Cases cases{
        {R"("Summit")", R"("Peak")"},
        {R"({"Lake":null})", R"("Lake")"},
        {R"({"Lake":1})", "invalid type: integer `1`, expected unit"},
        {R"({})", "invalid value: map, expected map with a single key"},
        {R"([])", "invalid type: sequence, expected string or map"},
        {R"("lake")", "unknown variant `lake`, expected one of `Lake`, `Peak`, `Summit`"},
    };
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(reread<Site>(json), expected) << json;
}

TEST(Records, VariantsAreTagged) {
    // In the sequence form the tag is the first element and is not counted: `["Hold"]` has length
    // 0. In free-form `data` a repeated key is allowed and the later value wins, so `b` ends as 3.
    const Cases cases{
        {R"({"x":1,"t":"Ping"})", R"({"t":"Ping"})"},
        {R"({"t":"Hold"})", R"({"t":"Hold","s":null})"},
        {R"({"s":{"Root":2},"t":"Hold"})", R"({"t":"Hold","s":{"Root":2.0}})"},
        {R"(["Hold",{"Stun":[1.5,9]},[["a",true]]])", R"({"t":"Hold","s":{"Stun":[1.5,9]},"args":[["a",true]]})"},
        {R"({"t":"Hold","s":"Ping","data":{"b":1,"a":-2,"b":3}})", R"({"t":"Hold","s":"Ping","data":{"a":-2,"b":3}})"},
        {R"(["Hold"])", "invalid length 0, expected struct Hold with 3 elements"},
        {R"({"t":"Hold","args":[["a"]]})", "invalid length 1, expected a tuple of size 2"},
        {R"([])", "missing field `t`"},
        {R"({"t":"Ping","t":"Ping"})", "duplicate field `t`"},
        {R"({"t":"Pong"})", "unknown variant `Pong`, expected `Ping` or `Hold`"},
        {R"(true)", "invalid type: boolean `true`, expected internally tagged enum Message"},
    };
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(reread<Message>(json), expected) << json;
}

TEST(Json, KeepsNumberKindsAndEscapes) {
    const std::string text = R"([18446744073709551615,-9223372036854775808,100.0,"ä\"\\\n\u0001"])";
    // The first two numbers are the largest unsigned and the smallest signed 64-bit integers; both
    // must survive exactly, and 100.0 must keep its point.
    EXPECT_EQ(write_json(*parse_json(text)), text);
    // One more than the unsigned maximum no longer fits an integer, so it becomes a float instead
    // of an error.
    EXPECT_EQ(parse_json("18446744073709551616")->kind(), Value::Kind::Float);
    EXPECT_EQ(write_json(Value::Object{{"a", Value::Array{infinity}}, {"b", Value::Object{}}}, JsonLayout::Indented),
              "{\n  \"a\": [\n    null\n  ],\n  \"b\": {}\n}");
}

TEST(Json, RefusesWhatIsNotOneShallowValue) {
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(parse_json(nested(127)));
    EXPECT_EQ(parse_json(nested(128)).error(), "recursion limit exceeded");
    EXPECT_EQ(parse_json("{} x").error(), "trailing characters");
    // The explicit length 4 keeps the NUL and the `x` in the view; built from the literal alone,
    // it would end after `{}`.
    EXPECT_EQ(parse_json(std::string_view("{}\0x", 4)).error(), "trailing characters");
    EXPECT_FALSE(parse_json(""));
    EXPECT_THAT(parse_json(R"({"token":"secret)").error(), testing::Not(HasSubstr("secret")));
}

TEST(Toml, WritesSimpleKeysFirstAndReadsThemBack) {
    const Level level{{{1, {-9443.672f, 0.8f, 90.0f}}}, "a \"b\"\x7f", std::nullopt, {{3, -5}, {1, 9}}, {1, 2}};
    const auto text = to_toml(level);
    // `pieces` is declared first but written after the simple keys, since in TOML any key below a
    // table header belongs to that table. `site` is absent, as TOML has no null, and the ratings
    // come out by ascending key, not in insertion order.
    EXPECT_EQ(text, "name = \"a \\\"b\\\"\\u007f\"\nmuted = [1, 2]\n\n"
                    "[[pieces]]\nid = 1\nat = [-9443.672, 0.8, 90.0]\n\n[ratings]\n1 = 9\n3 = -5\n");
    EXPECT_EQ(from_toml<Level>(*text), level);
    EXPECT_EQ(to_toml(Level{.muted = {1, 2}}, TomlLists::OnePerLine),
              "pieces = []\nname = \"\"\nmuted = [\n    1,\n    2,\n]\n\n[ratings]\n");
    // 2^63 is one past the largest signed 64-bit integer, the range of TOML integers here, so
    // writing fails.
    EXPECT_FALSE(to_toml(Level{.muted = {1ULL << 63}}));
}

TEST(Toml, KeepsTheOrderOfAnyDocument) {
    // Unlike the ratings of a Level, a parsed document keeps its own order: `b` stays before `a`.
    const std::string text = "z = nan\n\"a.b\" = [1, { k = true }]\n\n[m]\n\n[m.\"\"]\nb = 1e-7\na = 2\n";
    EXPECT_EQ(write_toml(*parse_toml(text)), text);
}

TEST(Toml, ErrorsNameTheirPlace) {
    const Cases cases{
        {"[[pieces]]\nid = 1", "missing field `at` in `pieces.0`"},
        {"ratings = { 256 = 1 }", "invalid value: integer `256`, expected u8 in `ratings.256`"},
        {"colour = 3", "unknown field `colour`, expected one of `pieces`, `name`,"},
        {"name = 'a'\nname = 'b'", "TOML parse error at line 2"},
    };
    // Only the beginning is compared, because the messages may go on, as the list of field names
    // does after `name`.
    for (const auto& [text, expected] : cases)
        EXPECT_THAT(from_toml<Level>(text).error(), StartsWith(expected));
}

TEST(Toml, AnEndlessKeyIsRefusedButDotsElsewhereAreNot) {
    std::string key;
    // Each round adds one quoted part, a comma in quotes, and a dot, giving a dotted key of
    // 200,000 parts.
    for (int i = 0; i < 200'000; ++i)
        key += "\",\".";
    EXPECT_FALSE(parse_toml("s = '''a''''\n" + key + "a = 1"));
    const std::string dots(40, '.');
    // Dots in a comment, after an escaped quote and inside a multi-line string separate no key
    // parts, and the apostrophe in the comment opens no string.
    EXPECT_TRUE(parse_toml("# it's " + dots + "\na = \"\\\"" + dots + "\"\nb = '''\n" + dots + "'''"));
}

} // namespace
} // namespace sample
