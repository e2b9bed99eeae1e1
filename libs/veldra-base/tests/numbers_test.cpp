/*
 * Checks number conversion, parsing, random sequences, calendar weeks and coordinate mathematics
 * at the values where they tend to go wrong. Expected results are mostly written out; the geometry
 * tests also compare two routes to the same point, within a small distance.
 */
#include <gtest/gtest.h>

#include "veldra-base/calendar.hpp"
#include "veldra-base/coordinates.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/random.hpp"

namespace veldra {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

TEST(Numbers, ConversionsSaturate) {
    EXPECT_EQ(saturate_cast<std::int32_t>(nan), 0);
    // 2^31 is one more than INT32_MAX, so the result is held at the limit.
    EXPECT_EQ(saturate_cast<std::int32_t>(0x1p31f), INT32_MAX);
    EXPECT_EQ(saturate_cast<std::int32_t>(-infinity), INT32_MIN);
    EXPECT_EQ(saturate_cast<std::int32_t>(-2.9f), -2);
    EXPECT_EQ(saturate_cast<std::uint64_t>(0x1p64), UINT64_MAX);
    EXPECT_EQ(saturate_cast<std::uint8_t>(-1), 0);
    EXPECT_EQ(saturating_sub(2U, 3), 0U);
    EXPECT_EQ(saturating_sub(INT32_MAX, -1), INT32_MAX);
}

TEST(Numbers, DoublesNarrowToTheNearestFloat) {
    constexpr double largest = std::numeric_limits<float>::max();
    EXPECT_EQ(nearest_float(0.1), 0.1f);
    // Floats near the largest are 2^104 apart. Adding 2^102 is a quarter of a step and rounds
    // back, while a whole step in the line below reaches infinity.
    EXPECT_EQ(nearest_float(largest + 0x1p102), std::numeric_limits<float>::max()) << "rounds down to the largest";
    EXPECT_EQ(nearest_float(-largest - 0x1p104), -infinity);
    EXPECT_EQ(nearest_float(1e300), infinity);
    EXPECT_TRUE(std::isnan(nearest_float(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Numbers, NanHasAPlace) {
    // Each call must pass over the NaN and give 1; a single NaN result would spoil the sum.
    EXPECT_EQ(min_num(nan, 1.0f) + min_num(1.0f, nan) + max_num(nan, 1.0f) + max_num(1.0f, nan), 4.0f);
    // The total order puts NaN at either end by its sign and tells -0 from +0, which the ordinary
    // comparison does not.
    const std::array ascending{-nan, -infinity, -2.0f, -1.0f, -0.0f, 0.0f, 1.0f, infinity, nan};
    for (std::size_t i = 1; i < ascending.size(); ++i)
        EXPECT_TRUE(total_less(ascending[i - 1], ascending[i])) << i;
}

TEST(Numbers, ParsingIsStrict) {
    EXPECT_EQ(parse_number<std::uint8_t>("+255"), 255);
    for (const char* text : {"", "+", "256", "-0", " 1", "1 ", "1.0", "0x1", "++1"}) {
        EXPECT_FALSE(parse_number<std::uint8_t>(text)) << text;
    }
    // Overflow and underflow are values here, not failures: 0.001e99 is 1e96, beyond a float, and
    // 1000e-99 is 1e-96, which becomes 0.
    for (const auto& [text, value] : {std::pair{"+.5", 0.5f},
                                      {"5.", 5.0f},
                                      {"-INF", -infinity},
                                      {"0.001e99", infinity},
                                      {"-1e99999999999", -infinity},
                                      {"1000e-99", 0.0f}}) {
        EXPECT_EQ(parse_number<float>(text), value) << text;
    }
    for (const char* text : {"", ".", "1e", "1,5", "+-1", "1f", "nan(1)"})
        EXPECT_FALSE(parse_number<float>(text)) << text;
}

TEST(Random, SequencesMatchThePublishedOnes) {
    EXPECT_EQ(Xorshift32{2463534242}.next(), 723471715U);
    EXPECT_EQ(Xorshift64{88172645463325252}.next(), 8748534153485358512U);
    EXPECT_EQ(splitmix64(0), 0xE220A8397B1DCDAFU);
    // The unit value is the top 24 bits over 2^24: 723471715 >> 8 is 2826061. A float holds 24
    // bits exactly, so the result stays below 1.
    EXPECT_EQ(Xorshift32{2463534242}.unit(), 2826061.0f / 16777216.0f);
}

TEST(Calendar, WeeksTurnOnMondayAndBelongToTheirThursday) {
    constexpr std::uint64_t monday_2021_01_04 = 1'609'718'400;
    EXPECT_EQ(iso_week(week_number(monday_2021_01_04)), 1U);
    // One second earlier is Sunday 3 January, whose week has its Thursday on 31 December 2020.
    EXPECT_EQ(iso_week(week_number(monday_2021_01_04 - 1)), 53U);
    // Day 0, 1 January 1970, was a Thursday, so the first Monday comes four days later.
    EXPECT_EQ(week_number(4 * seconds_per_day - 1), 0U);
    EXPECT_EQ(week_number(4 * seconds_per_day), 1U);
}

void expect_near(Vec3 actual, Vec3 expected) {
    EXPECT_LT(distance(actual, expected), 1e-5f) << actual.x << ' ' << actual.y << ' ' << actual.z;
}

TEST(Math, EveryFormOfTheCoordinateChangeAgrees) {
    const Vec3 point{1.0f, 2.0f, 3.0f};
    const Quat turn = rotation_yxz(0.3f, 0.5f, 0.7f);
    EXPECT_EQ(wow_to_engine(point), Vec3(-2.0f, 3.0f, -1.0f));
    EXPECT_EQ(engine_to_wow(wow_to_engine(point)), point);
    expect_near(wow_to_engine_rotation() * point, wow_to_engine(point));
    expect_near(wow_to_engine(turn) * wow_to_engine(point), wow_to_engine(turn * point));
}

TEST(Math, TurnsSurviveParallelAndOppositeDirections) {
    // The opposite direction has no unique axis to turn about, and looking along axis_y makes the
    // view parallel to its up vector.
    for (const Vec3& to : {axis_y, -axis_y, normalize(Vec3(1.0f, 2.0f, -3.0f))}) {
        expect_near(rotation_arc(axis_y, to) * axis_y, to);
        expect_near(look_rotation(to, axis_y) * -axis_z, to);
    }
    for (const float part : {0.0f, nan, infinity})
        EXPECT_EQ(normalize_or_zero(Vec3(part)), Vec3(0.0f));
}

TEST(Math, ABoxFollowsItsTransform) {
    // Scaling makes x run from 0 to 2; the quarter turn then sends z to x and x to -z, giving x 0
    // to 3 and z -2 to 0 before the shift by 10.
    const Mat4 matrix = compose_matrix({10.0f, 0.0f, 0.0f}, rotation_y(half_pi), {2.0f, 1.0f, 1.0f});
    const Aabb box = Aabb{Vec3(0.0f), {1.0f, 2.0f, 3.0f}}.transformed(matrix);
    expect_near(box.min, {10.0f, 0.0f, -2.0f});
    expect_near(box.max, {13.0f, 2.0f, 0.0f});
    // An empty box has to stay empty rather than turn into a real one at the matrix's position.
    EXPECT_TRUE(Aabb{}.transformed(matrix).empty());
}

} // namespace
} // namespace veldra
