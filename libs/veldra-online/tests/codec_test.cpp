/*
 * Pins the wire form of the play service's messages from both ends, one JSON text at a time and
 * without a connection. Frames from the server are decoded and then compared field by field, or
 * have to be refused with an exact error text. Requests to the server are encoded and compared
 * character by character, so a change in field order, number format or null handling shows up
 * here. One last request goes through the encoder and back through the decoder. The tests share no
 * state and can run in any order.
 */
#include "veldra-online/codec.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace veldra::online {
namespace {

// Decodes a frame that has to be a `Message`. On failure it marks the running test as failed and
// returns a default-constructed message, so the caller's later checks still run, on empty fields.
// A fatal assertion is no option here, as those work only in functions that return void.
template <class Message>
Message decoded(std::string_view frame) {
    auto message = decode_from_server(frame);
    // The streamed part is evaluated only when the check fails, so `error()` is asked for only
    // when there is no message.
    EXPECT_TRUE(message.has_value()) << frame << ": " << message.error();
    // The check above does not stop the function, so a missing message has to be caught again
    // before it is dereferenced.
    if (!message || !std::holds_alternative<Message>(*message)) {
        ADD_FAILURE() << frame << " is not of the expected kind";
        return {};
    }
    return std::get<Message>(std::move(*message));
}

TEST(ServerMessages, ReadEveryKindFromItsObjectForm) {
    const auto welcome = decoded<from_server::Welcome>(R"({"t":"Welcome","me":{"id":7,"name":"Ann#1234"}})");
    // The frame leaves `guest` out, which reads as false.
    EXPECT_EQ(welcome.me, (Player{.id = 7, .name = "Ann#1234", .guest = false}));

    // The tag stands last here and is still found. A player may be an array, with or without the
    // guest flag, or an object, and a presence may be a bare name or a map from that one name to
    // null.
    const auto friends = decoded<from_server::Friends>(
        R"({"friends":[{"player":[1,"A",false],"presence":"InGroup"},{"player":{"id":2,"name":"B"},"presence":{"Playing":null}}],)"
        R"("incoming":[[3,"C"]],"outgoing":[],"t":"Friends"})");
    ASSERT_EQ(friends.friends.size(), 2u);
    EXPECT_EQ(friends.friends[0].presence, Presence::InGroup);
    EXPECT_EQ(friends.friends[1].presence, Presence::Playing);
    EXPECT_EQ(friends.incoming.at(0).id, 3u);

    const auto group = decoded<from_server::Group>(
        R"({"t":"Group","group":{"code":"ABCDEF","leader":1,"members":[{"player":[1,"A"],"state":{"ready":true,"hero":3}}],)"
        R"("settings":{"z":1,"a":2,"a":3},"playing":false,"public":["Lobby von A","Wettkampf",4,1]}})");
    ASSERT_TRUE(group.group);
    EXPECT_EQ(group.group->member(1)->state["hero"].as_u64(), 3u);
    // A free-form object keeps its members by name, the later of two equal names winning.
    EXPECT_EQ(group.group->settings, (Value::Object{{"a", 3}, {"z", 1}}));
    // The listing comes under `public` as an array in declared order: title, mode, 4 as the
    // bracket, 1 as the bots. The fifth element, `info`, is left off at the end and stays null.
    ASSERT_TRUE(group.group->listing);
    EXPECT_EQ(group.group->listing->bracket, 4u);
    EXPECT_TRUE(group.group->listing->info.is_null());

    const auto refused = decoded<from_server::Refused>(
        R"({"t":"Refused","reason":"Banned","code":"banned","args":[["until","morgen"]]})");
    EXPECT_EQ(refused.args, (NamedTexts{{"until", "morgen"}}));

    // The entry is an array in the order of BoardEntry's fields: place 1, the player, 61 seconds,
    // reached 0, hero 2, a ghost, then the time stamp. The integer 61 is accepted for a double.
    // `season_name` is absent and reads as empty, while a null `mine` reads as no entry.
    const auto board =
        decoded<from_server::Board>(R"({"t":"Board","board":"solo-fennhalde","course":"c","season":3,"total":2,)"
                                    R"("entries":[[1,[5,"E"],61,0,2,true,1.7e9]],"mine":null})");
    EXPECT_EQ(board.season_name, "");
    ASSERT_EQ(board.entries.size(), 1u);
    EXPECT_EQ(board.entries[0].seconds, 61.0);
    EXPECT_TRUE(board.entries[0].ghost);
    EXPECT_FALSE(board.mine);

    const auto tracks = decoded<from_server::Tracks>(
        R"({"t":"Tracks","total":{"any":[1]},"tracks":[{"id":9,"title":"T","site":"Kristallsee","author":[1,"A"],)"
        R"("tags":["x"],"difficulty":255,"created":1,"updated":2.5,"version":3,"likes":4,"plays":5,"liked":true}],)"
        R"("page":0,"more":true})");
    ASSERT_EQ(tracks.tracks.size(), 1u);
    // 255 is the largest value that the 8-bit field holds, so it has to pass unchanged.
    EXPECT_EQ(tracks.tracks[0].difficulty, 255);
    EXPECT_TRUE(tracks.more);

    const auto time = decoded<from_server::TimeSaved>(R"({"t":"TimeSaved","board":"b","best":true})");
    EXPECT_FALSE(time.place);
    EXPECT_EQ(time.refused, "");
}

TEST(ServerMessages, ReadTheArrayFormInDeclaredOrder) {
    // After the tag come board, place and best. The fourth field, `refused`, may be missing
    // because it is last and has a default.
    const auto time = decoded<from_server::TimeSaved>(R"(["TimeSaved","b",null,true])");
    EXPECT_EQ(time.board, "b");
    EXPECT_FALSE(time.place);
    EXPECT_TRUE(time.best);

    // This is 2^64 - 1. A detour through a double would round it, so ids have to be read as
    // integers all the way.
    const auto chat = decoded<from_server::Chat>(R"(["Chat",18446744073709551615,"A","hallo"])");
    EXPECT_EQ(chat.from, std::numeric_limits<std::uint64_t>::max());

    // The null has to be written out: the bare `["Searching"]` is among the refusals below.
    const auto searching = decoded<from_server::Searching>(R"(["Searching",null])");
    EXPECT_FALSE(searching.search);

    const auto pong = decoded<from_server::Pong>(R"(["Pong",12,-3])");
    EXPECT_EQ(pong.client, 12.0);
    EXPECT_EQ(pong.server, -3.0);
}

// Both views point at string literals, which live as long as the program and so outlast the copies
// that the test framework keeps until the tests run.
struct Refusal {
    std::string_view frame;
    std::string_view error;
};

class ServerMessageRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(ServerMessageRefusal, NamesTheFirstFault) {
    // Calls the decoder directly, since `decoded` would count the expected refusal as a failure.
    const auto message = decode_from_server(GetParam().frame);
    ASSERT_FALSE(message.has_value()) << GetParam().frame;
    // The whole text is compared, so rewording an error breaks its cases. Where a frame has
    // several faults, the case also fixes which one is reported: the Chat frame with neither
    // `from` nor `text` is refused for `from`.
    EXPECT_EQ(message.error(), GetParam().error);
}

// Lengths in the errors leave out the tag, so `["Searching"]` has length 0. For a short array the
// length is the position, counted from 0, of the first missing element without a default, not the
// number of elements given. The board entry `[1,[1,"a"],2.0]` has three, but reached, hero and
// ghost have defaults, so the error names 6, the position of `at`. The integers refused for their
// range lie just outside it: 4294967296 is 2^32 and 2147483648 is 2^31.
INSTANTIATE_TEST_SUITE_P(
    Frames, ServerMessageRefusal,
    testing::Values(
        // The frame and its tag.
        Refusal{R"({"t":"Chat","from":1,"name":"a","text":"b"} x)", "trailing characters"},
        Refusal{R"([])", "missing field `t`"}, Refusal{R"({"from":1})", "missing field `t`"},
        Refusal{R"({"t":"Chat","t":"Chat"})", "duplicate field `t`"},
        Refusal{R"({"t":"Hello"})", "unknown variant `Hello`, expected one of `Welcome`, `Rating`, `Ranked`, "
                                    "`Refused`, `TryAgain`, `Friends`, `Notice`, `Invited`, `Group`, `Started`, "
                                    "`Game`, `Pong`, `Lobbies`, `Searching`, `Tracks`, `Track`, `TrackSaved`, "
                                    "`Chat`, `TimeSaved`, `Board`, `Ghost`, `Ranking`"},
        Refusal{R"({"t":7})", "invalid type: integer `7`, expected variant identifier"},
        Refusal{R"("Chat")", "invalid type: string \"Chat\", expected internally tagged enum FromServer"},
        // Fields: duplicates, missing ones, and values decoded before absences are looked for.
        Refusal{R"({"t":"Tracks","tracks":[],"page":1,"page":1,"more":false})", "duplicate field `page`"},
        Refusal{R"({"t":"Tracks","more":false})", "missing field `tracks`"},
        Refusal{R"({"t":"Track","info":3})", "invalid type: integer `3`, expected struct TrackInfo"},
        Refusal{R"({"t":"Chat","name":"a"})", "missing field `from`"},
        Refusal{R"({"t":"TimeSaved","place":1,"refused":""})", "missing field `board`"},
        Refusal{R"({"t":"Ranking","bracket":2,"season":1,"season_name":"a","season_name":"a"})",
                "duplicate field `season_name`"},
        Refusal{R"({"t":"Ghost","board":"b","player":-7,"data":5})", "invalid value: integer `-7`, expected u64"},
        // Numbers keep their kind: a float is never an integer, and a range is never stretched.
        Refusal{R"({"t":"Tracks","tracks":[],"page":-1,"more":false})", "invalid value: integer `-1`, expected u32"},
        Refusal{R"({"t":"Tracks","tracks":[],"page":1.5,"more":false})",
                "invalid type: floating point `1.5`, expected u32"},
        Refusal{R"({"t":"Ranking","bracket":2,"season":1,"total":7.0})",
                "invalid type: floating point `7.0`, expected u32"},
        Refusal{R"({"t":"TimeSaved","board":"b","place":4294967296,"best":true})",
                "invalid value: integer `4294967296`, expected u32"},
        Refusal{R"({"t":"Tracks","tracks":[],"page":1,"more":1})", "invalid type: integer `1`, expected a boolean"},
        Refusal{R"({"t":"Pong","client":"12","server":1})", "invalid type: string \"12\", expected f64"},
        Refusal{R"({"t":"Chat","from":1,"name":null,"text":"b"})", "invalid type: null, expected a string"},
        Refusal{R"({"t":"Rating","rating":[1,2,3],"brackets":null})", "invalid type: null, expected a sequence"},
        Refusal{R"({"t":"Lobbies","lobbies":{}})", "invalid type: map, expected a sequence"},
        Refusal{R"({"t":"Rating","rating":[2147483648,0,0]})", "invalid value: integer `2147483648`, expected i32"},
        // Array forms: too short, too long, and defaults only at the end.
        Refusal{R"(["TimeSaved","b",null])",
                "invalid length 2, expected struct variant FromServer::TimeSaved with 4 elements"},
        Refusal{R"(["Board","b","c",1])",
                "invalid length 4, expected struct variant FromServer::Board with 7 elements"},
        Refusal{R"(["Ranking",2,1])", "invalid length 3, expected struct variant FromServer::Ranking with 6 elements"},
        Refusal{R"(["Searching"])", "invalid length 0, expected struct variant FromServer::Searching with 1 element"},
        Refusal{R"(["Chat",1,"a","b","c"])", "invalid length 4, expected 3 elements in sequence"},
        Refusal{R"(["Searching",null,null])", "invalid length 2, expected 1 element in sequence"},
        Refusal{R"({"t":"Welcome","me":[1]})", "invalid length 1, expected struct Player with 3 elements"},
        Refusal{R"({"t":"Welcome","me":[1,"a",false,0]})", "invalid length 4, expected 3 elements in sequence"},
        Refusal{R"({"t":"Board","board":"b","course":"c","season":1,"total":1,"entries":[[1,[1,"a"],2.0]]})",
                "invalid length 6, expected struct BoardEntry with 7 elements"},
        // Argument pairs and presence names.
        Refusal{R"({"t":"Notice","text":"x","args":[["a"]]})", "invalid length 1, expected a tuple of size 2"},
        Refusal{R"({"t":"Notice","text":"x","args":[["a","b","c"]]})",
                "invalid length 3, expected 2 elements in sequence"},
        Refusal{R"({"t":"Notice","text":"x","args":["a"]})", "invalid type: string \"a\", expected a tuple of size 2"},
        Refusal{R"({"t":"Friends","friends":[{"player":[1,"a"],"presence":"Away"}],"incoming":[],"outgoing":[]})",
                "unknown variant `Away`, expected one of `Offline`, `Online`, `InGroup`, `Playing`"},
        Refusal{R"({"t":"Friends","friends":[{"player":[1,"a"],"presence":{"Online":1}}],"incoming":[],"outgoing":[]})",
                "invalid type: integer `1`, expected unit"},
        Refusal{R"({"t":"Friends","friends":[{"player":[1,"a"],"presence":{}}],"incoming":[],"outgoing":[]})",
                "invalid value: map, expected map with a single key"},
        Refusal{R"({"t":"Friends","friends":[{"player":[1,"a"],"presence":3}],"incoming":[],"outgoing":[]})",
                "invalid type: integer `3`, expected string or map"}));

TEST(ServerMessages, RefuseNestingBeyondTheLimit) {
    // The brackets balance, so depth is the only fault. The limit holds inside free-form data too,
    // and the test does not fix its exact value, only that 200 nested arrays exceed it.
    const std::string deep = R"({"t":"Game","from":1,"data":)" + std::string(200, '[') + std::string(200, ']') + "}";
    const auto message = decode_from_server(deep);
    ASSERT_FALSE(message);
    EXPECT_EQ(message.error(), "recursion limit exceeded");
}

TEST(ClientMessages, WriteCompactObjectsWithTheTagFirst) {
    EXPECT_EQ(encode_to_server(to_server::Kick{.id = 42}), R"({"t":"Kick","id":42})");
    EXPECT_EQ(encode_to_server(to_server::CreateGroup{}), R"({"t":"CreateGroup"})");
    // Unlike a message, which carries its kind in `t`, the auth choice is wrapped in an object
    // under its own name. The expected text spells out protocol 2, so raising `protocol_version`
    // means changing it here as well.
    EXPECT_EQ(encode_to_server(to_server::Hello{
                  .protocol = protocol_version, .game = "halvoria", .auth = auth::Guest{.key = "ab", .name = "Gast"}}),
              R"({"t":"Hello","protocol":2,"game":"halvoria","auth":{"Guest":{"key":"ab","name":"Gast"}}})");
    // Empty optionals are written as null and not left out. The same goes for empty lists and
    // false flags in the requests below.
    EXPECT_EQ(encode_to_server(to_server::ListLobbies{}), R"({"t":"ListLobbies","mode":null,"bracket":null})");
    EXPECT_EQ(encode_to_server(to_server::SetPublic{}), R"({"t":"SetPublic","listing":null})");
    EXPECT_EQ(encode_to_server(to_server::UploadTrack{.title = "T", .site = "Kueste", .difficulty = 255, .level = "x"}),
              R"({"t":"UploadTrack","id":null,"title":"T","site":"Kueste","tags":[],"difficulty":255,"level":"x"})");
    EXPECT_EQ(encode_to_server(to_server::ListTracks{.sort = Sort::MostPlayed, .page = 2}),
              R"({"t":"ListTracks","query":null,"site":null,"sort":"MostPlayed","page":2,"mine":false})");
}

TEST(ClientMessages, WriteNumbersTextsAndFreeFormValuesByTheWireRules) {
    // A whole double keeps its `.0`, which marks it as a float on the wire.
    EXPECT_EQ(encode_to_server(to_server::TrackTime{.id = 1, .seconds = 61.0}),
              R"({"t":"TrackTime","id":1,"seconds":61.0})");
    // JSON has no notation for NaN or infinity, so both become null, also inside a list as in the
    // next check.
    EXPECT_EQ(encode_to_server(to_server::Ping{.client = std::numeric_limits<double>::quiet_NaN()}),
              R"({"t":"Ping","client":null})");
    EXPECT_EQ(encode_to_server(to_server::Report{
                  .score = 2.5, .seen = {{.id = 3, .score = std::numeric_limits<double>::infinity()}}}),
              R"({"t":"Report","score":2.5,"seen":[{"id":3,"score":null}]})");
    EXPECT_EQ(encode_to_server(to_server::Chat{.text = "\"\\\n\x01\xc3\xa4/"}),
              R"({"t":"Chat","text":"\"\\\n\u0001ä/"})");
    EXPECT_EQ(encode_to_server(to_server::SetMember{.state = Value::Object{{"ready", true}, {"hero", 3}}}),
              R"({"t":"SetMember","state":{"hero":3,"ready":true}})");
    // Free-form objects are written sorted by name at each level, whatever order they were built
    // in: `b` before `k`, and `a` before `z` within it.
    EXPECT_EQ(encode_to_server(to_server::Game{
                  .data = Value::Object{{"k", "Pos"}, {"b", Value::Object{{"z", 1}, {"a", 2}}}}, .to = 5}),
              R"({"t":"Game","data":{"b":{"a":2,"z":1},"k":"Pos"},"to":5})");
    // The listing's own fields keep their declared order, with title before mode. Only the
    // free-form `info` inside it is sorted, which puts attacks before site.
    EXPECT_EQ(
        encode_to_server(
            to_server::SetPublic{.listing = Listing{.title = "L",
                                                    .mode = "Wettkampf",
                                                    .bracket = 4,
                                                    .bots = 1,
                                                    .info = Value::Object{{"site", "x"}, {"attacks", true}}}}),
        R"({"t":"SetPublic","listing":{"title":"L","mode":"Wettkampf","bracket":4,"bots":1,"info":{"attacks":true,"site":"x"}}})");
}

TEST(ClientMessages, ReadBackAsTheyWereWritten) {
    // 1e-9 would come out as zero if doubles were written with a fixed six decimals. The
    // comparison below is exact, so the text has to carry enough digits to restore the same
    // double.
    const ToServer sent = to_server::SubmitTime{
        .board = "solo-kueste", .course = "c", .seconds = 1e-9, .reached = 21, .hero = 28, .ghost = "g"};
    const auto read = decode_to_server(encode_to_server(sent));
    ASSERT_TRUE(read) << read.error();
    const auto& time = std::get<to_server::SubmitTime>(*read);
    EXPECT_EQ(time.seconds, 1e-9);
    EXPECT_EQ(time.ghost, "g");
}

} // namespace
} // namespace veldra::online
