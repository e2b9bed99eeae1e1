/*
 * Checks that same_content ignores the order of object keys at every depth tried, but respects
 * array order, number kind (15 is not 15.0) and the full set of keys.
 */
#include <gtest/gtest.h>

#include "veldra-base/records/json.hpp"
#include "veldra-base/records/same_content.hpp"

namespace veldra {
namespace {

Value json(std::string_view text) {
    auto value = parse_json(text);
    EXPECT_TRUE(value.has_value()) << text;
    // A failed parse has already been recorded above; the fallback lets the remaining cases run.
    return value.value_or(Value());
}

TEST(SameContent, ComparesAsJsonDoes) {
    struct Case {
        std::string_view a;
        std::string_view b;
        bool same;
    };
    const Case cases[] = {
        {R"({"a": 1, "b": [true, null]})", R"({"b": [true, null], "a": 1})", true},
        {R"({"a": {"x": 1, "y": 2}})", R"({"a": {"y": 2, "x": 1}})", true},
        {R"({"minutes": 15})", R"({"minutes": 15.0})", false},
        {R"([1, 2])", R"([2, 1])", false},
        {R"({"a": 1})", R"({"a": 1, "b": 2})", false},
        {R"({"a": 1, "a": 1})", R"({"a": 1, "b": 1})", false},
        {R"({"a": -3})", R"({"a": -3})", true},
        {R"("x")", R"({"x": null})", false},
    };
    for (const Case& one : cases) {
        // Both directions are compared, since a one-way check could find `{"a": 1}` contained in
        // the larger object and call them equal.
        EXPECT_EQ(same_content(json(one.a), json(one.b)), one.same) << one.a << " / " << one.b;
        EXPECT_EQ(same_content(json(one.b), json(one.a)), one.same) << one.b << " / " << one.a;
    }
}

} // namespace
} // namespace veldra
