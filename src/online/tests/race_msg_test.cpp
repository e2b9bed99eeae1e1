/*
 * Pins the wire form of the messages that games exchange during a race: what is refused, what is
 * accepted and which bytes are written. A message may come as an object with its kind under "k" or
 * as an array that begins with the kind, and both forms must give equal values. Text passes
 * through `json` into `read_race_msg`, and back through `race_msg_value` and `write_json`. Reading
 * back and comparing bytes are tested apart, since a message can read back well and still be
 * written differently from what peers send.
 */
#include "online/race_msg.hpp"

#include "online/tests/json_text.hpp"
#include "veldra-base/records/json.hpp"

#include <gtest/gtest.h>

namespace halvoria::online {
namespace {

// The texts given here are well-formed JSON, so an error speaks of the message's shape and not of
// its syntax.
std::expected<RaceMsg, std::string> read(std::string_view text) {
    return read_race_msg(json(text));
}

// Leaves out "fin", gives whole numbers where floats are kept and adds an unknown member, none of
// which may stop the reading.
constexpr std::string_view a_state = R"({"i":1,"p":[1,2,3],"yaw":0.5,"d":[1,0],"f":3,"air":0,"best":4,"falls":2,)"
                                     R"("h":7.5,"ride":0,"extra":{"any":1}})";

// One bad entry sinks the whole message, so no half-read state gets through. Whole numbers must be
// written as such (7.0 and "7" fail) and must fit: 256 is too large for "f", and 4294967296 is one
// more than 32 bits hold. In an array an optional part keeps its place: ["c", 1, 9] is refused,
// while the same with a null at the end is read.
TEST(RaceMsgReading, RefusesWholeMessagesOnAnyFault) {
    const std::vector<std::string_view> refused{
        R"(["where", 1])",
        R"({"k":"cr","i":7.0})",
        R"({"k":"cr","i":-1})",
        R"({"k":"cr","i":"7"})",
        R"({"k":"S","r":[]})",
        R"({"k":"s"})",
        R"({"k":7})",
        R"({"i":7})",
        R"([])",
        R"({"k":"hit","i":3,"b":4,"v":[0,1.5]})",
        R"({"k":"hit","i":3,"b":4,"v":{"x":0,"y":1,"z":2}})",
        R"({"k":"hit","i":4294967296,"b":4,"v":[0,1,2]})",
        R"(["c", 1, 9])",
        R"(["c", 1, 9, null, 5])",
        R"({"k":"st","t":[5,1],"s":"Root"})",
        R"({"k":"st","t":[5,1],"s":{"Root":1.5,"Stun":[1,2]}})",
        R"({"k":"st","t":[5,1],"s":{"Slow":[1,2]}})",
        R"({"k":"st","t":[5,1,0],"s":{"Root":1}})",
        R"({"k":"s","r":[{"i":1,"p":[1,2,3],"yaw":null,"d":[1,0],"f":3,"air":0,"best":4,"falls":2,"h":7,"ride":0}]})",
        R"({"k":"s","r":[{"i":1,"p":[1,2,3],"yaw":0,"d":[1,0],"f":256,"air":0,"best":4,"falls":2,"h":7,"ride":0}]})",
        R"({"k":"s","r":[{"i":1,"p":[1,2,3],"yaw":0,"d":[1,0],"f":3,"air":0,"best":4,"falls":2,"h":7}]})",
        R"({"k":"s","r":[[1,[1,2,3],0,[1,0],3,0,4,null,2,7]]})",
        R"({"k":"bots","b":[["Bo",2,1]]})",
        R"({"k":"here","r":[{"i":0,"best":1,"falls":0,"h":null,"name":"A"}]})",
        "3",
        "null",
        R"("where")",
    };
    for (std::string_view text : refused)
        EXPECT_FALSE(read(text)) << text;
}

// Objects may have their members in any order, carry unknown ones and leave out optional ones or
// set them to null. Whole numbers are accepted where a float is wanted.
TEST(RaceMsgReading, AcceptsBothFormsAndTheirOptionalParts) {
    using namespace race_msg;
    const std::vector<std::pair<std::string_view, RaceMsg>> accepted{
        {R"({"k":"where","x":[1,{}]})", Where{}},
        {R"(["where"])", Where{}},
        {R"({"i":7,"k":"cr"})", Crumble{7}},
        {R"({"k":"s","r":[]})", States{}},
        {R"(["hit", 3, 4, [0, 1.5, -2]])", Hit{3, 4, {0.0f, 1.5f, -2.0f}}},
        {R"({"k":"hit","i":3,"b":4,"v":[0,1.5,-2]})", Hit{3, 4, {0.0f, 1.5f, -2.0f}}},
        {R"({"k":"c","i":1,"v":9})", Cast{1, 9, std::nullopt}},
        {R"({"k":"c","i":1,"v":9,"t":null})", Cast{1, 9, std::nullopt}},
        {R"(["c", 1, 9, null])", Cast{1, 9, std::nullopt}},
        {R"({"k":"c","i":1,"v":9,"t":[42,0]})", Cast{1, 9, ClimberId{42, 0}}},
        {R"({"k":"st","t":[5,1],"s":{"Root":1.5}})", Hold{{5, 1}, combat::Root{1.5f}}},
        {R"({"k":"st","t":[5,1],"s":{"Slow":[0.5,3,7]}})", Hold{{5, 1}, combat::Slow{0.5f, 3.0f, 7}}},
        {R"({"k":"bots","b":[]})", Bots{}},
        {R"({"k":"bots","b":[["Bo",30]]})", Bots{{{"Bo", 30}}}},
        {R"({"k":"here","r":[[0,5,1,null,2.5,"Ann"]]})", Here{{{0, 5, 1, std::nullopt, 2.5f, "Ann"}}}},
    };
    for (const auto& [text, expected] : accepted) {
        const auto message = read(text);
        // Asserted, not expected, because the next line reads the value, which does not exist
        // after an error.
        ASSERT_TRUE(message) << text << ": " << message.error();
        EXPECT_EQ(*message, expected) << text;
    }
}

TEST(RaceMsgReading, ReadsClimberStatesByNameOrPlace) {
    const auto by_name = read(std::string(R"({"k":"s","r":[)") + std::string(a_state) + "]}");
    // By place, the finish comes eighth, between "best" and "falls". Its null must equal the
    // missing "fin" of the named form.
    const auto by_place = read(R"(["s",[[1,[1,2,3],0.5,[1,0],3,0,4,null,2,7.5,0]]])");
    ASSERT_TRUE(by_name && by_place);
    const auto& states = std::get<race_msg::States>(*by_name).r;
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].p, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(states[0].fin) << "a missing finish is no finish";
    EXPECT_EQ(*by_name, *by_place);

    // Both 1e300 and 1e39 fit a double but exceed a float's range of about 3.4e38. C++ leaves such
    // a conversion undefined, so the reader must produce the infinity itself. The message is
    // accepted, and whoever uses a position must expect infinite values.
    const auto huge = read(R"(["s",[[1,[1e300,2,3],0.5,[1,0],3,0,4,1e39,2,7.5,0]]])");
    ASSERT_TRUE(huge);
    EXPECT_TRUE(std::isinf(std::get<race_msg::States>(*huge).r[0].p.x))
        << "beyond a float is infinite, never undefined";
}

TEST(RaceMsgWriting, ReadsBackAndWritesTheWireForm) {
    using namespace race_msg;
    const std::vector<RaceMsg> messages{
        States{{{.i = 1, .p = {1.5f, 0.0f, -7.0f}, .yaw = 0.25f, .d = {1.0f, 0.0f}, .f = 6, .best = 3, .fin = 61.5f}}},
        Bots{{{"Bo", 3}, {"Cy", 28}}},
        Hit{0, 2, {0.0f, 48.0f, 64.0f}},
        Crumble{3},
        Cast{1, 48021, ClimberId{42, 0}},
        Hold{{42, 1}, combat::Polymorph{4.0f, 856}},
        Where{},
        Here{{{.i = 0, .best = 9, .falls = 2, .h = 3.5f, .name = "Ann"}}},
    };
    for (const RaceMsg& message : messages) {
        const auto again = read_race_msg(json(write_json(race_msg_value(message))));
        ASSERT_TRUE(again) << write_json(race_msg_value(message));
        EXPECT_EQ(*again, message);
    }
    // Members come out sorted by name, not in the order of the struct. A hold with one value is a
    // bare number, one with several is an array.
    EXPECT_EQ(write_json(race_msg_value(Hold{{42, 1}, combat::Root{2.5f}})),
              R"({"k":"st","s":{"Root":2.5},"t":[42,1]})");
    EXPECT_EQ(write_json(race_msg_value(Where{})), R"({"k":"where"})");
    EXPECT_EQ(write_json(race_msg_value(Crumble{5})), R"({"i":5,"k":"cr"})");
    // JSON has no NaN, so it is written as null, and null is refused for "h" on reading. One such
    // number therefore costs the receivers the whole message.
    const std::string state = write_json(race_msg_value(States{{{.h = NAN}}}));
    EXPECT_NE(state.find(R"("h":null)"), std::string::npos) << state;
    EXPECT_FALSE(read_race_msg(json(state))) << "so that the receivers drop it";
}

// Floats are widened to double before printing, so 0.3 appears as 0.30000001192092896, and whole
// ones keep their ".0". Empty optional parts are written as null, not left out. Changing any of
// this alters the bytes even where the meaning stays the same.
TEST(RaceMsgWriting, WhatAPeerSentIsWrittenAgainByteForByte) {
    // As the games have always sent them: floats widened as they are, members in byte order.
    const std::vector<std::string_view> sent{
        (R"({"k":"s","r":[{"air":0.30000001192092896,"best":4,"d":[0.6000000238418579,-0.800000011920929],"f":3,)"
         R"("falls":2,"fin":61.5,"h":7.5,"i":1,"p":[1.100000023841858,2.0,-3.299999952316284],"ride":0,)"
         R"("yaw":0.10000000149011612}]})"),
        R"({"b":2,"i":0,"k":"hit","v":[0.25,-48.70000076293945,64.0]})",
        R"({"i":1,"k":"c","t":[42,0],"v":48021})",
        R"({"i":1,"k":"c","t":null,"v":9})",
        R"({"k":"st","s":{"Slow":[0.6499999761581421,3.0,7]},"t":[5,1]})",
        R"({"k":"st","s":{"Stun":[1.5,12]},"t":[5,1]})",
        R"({"b":[["Bo",3],["Cy",28]],"k":"bots"})",
        R"({"k":"here","r":[{"best":9,"falls":2,"fin":null,"h":3.5,"i":0,"name":"Ann"}]})",
        R"({"i":5,"k":"cr"})",
        R"({"k":"where"})",
    };
    for (std::string_view text : sent) {
        const auto message = read(text);
        ASSERT_TRUE(message) << text << ": " << message.error();
        EXPECT_EQ(write_json(race_msg_value(*message)), text);
    }
}

// Compares number and type: 7.0 and "7" do not match 7. A missing "v" or a value that is no object
// counts as a mismatch, not as an error.
TEST(NetVersion, OnlyTheSameWholeNumberMatches) {
    EXPECT_TRUE(carries_version(json(R"({"v":7,"hero":2})"), 7));
    for (std::string_view other : {R"({"v":8})", R"({"v":"7"})", R"({"v":7.0})", R"({"v":-7})", R"({})", "[7]", "7"})
        EXPECT_FALSE(carries_version(json(other), 7)) << other;
}

} // namespace
} // namespace halvoria::online
