/*
 * Fuzzes what a race takes in from outside: messages relayed by other players, start setups, the
 * note a game leaves for itself, and chat lines of viewers. Messages and setups share one target,
 * since both begin as JSON. Its seeds hold several kinds of message and one setup, so that
 * mutation can start from each shape.
 */
#include "online/group_start.hpp"
#include "online/race_msg.hpp"
#include "online/race_note.hpp"
#include "online/streamer_chat.hpp"
#include "target.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-base/records/json.hpp"

namespace {

using veldra::parse_json;
using veldra::text_of;
using veldra::to_bytes;
namespace net = halvoria::online;

fuzz::Seeds race_seeds() {
    // Neighbouring raw strings join into one text, and a comma starts the next seed. The first and
    // the last seed are each written as two strings.
    return {
        to_bytes(R"({"k":"s","r":[{"i":1,"p":[1,2,3],"yaw":0.5,"d":[1,0],"f":3,"air":0,"best":4,"fin":null,)"
                 R"("falls":2,"h":7.5,"ride":0}]})"),
        to_bytes(R"(["here",[[0,5,1,null,2.5,"Ann"]]])"), to_bytes(R"({"k":"st","t":[5,1],"s":{"Slow":[0.5,3,7]}})"),
        to_bytes(R"({"k":"bots","b":[["Bo",30]]})"),
        to_bytes(R"({"v":3,"mode":"Solo","site":"Kueste","bots":2,"seats":[{"id":1,"name":"A#1","hero":4}],)"
                 R"("attacks":true,"weather":12,"minutes":4.0,"course":{"name":"T","author":"A","text":"HV1:x"}})")};
}

/// A relayed message, and the same bytes as a start setup.
void read_race_data(fuzz::Input bytes) {
    const auto value = parse_json(text_of(bytes));
    if (!value) return;
    // An accepted message is written out again, so the writer also meets the odd values that the
    // reader lets through.
    if (const auto message = net::read_race_msg(*value)) (void)net::race_msg_value(*message);
    (void)net::read_start_setup(*value);
}

fuzz::Seeds note_seeds() {
    return {to_bytes(R"({"at":1767225600.25,"climbers":[[[1.0,12.0,1.0,-1.0,3.5],"Bo"]]})"),
            to_bytes(R"([5,[[[-3,1e30,2,-1,0],"x"]]])")};
}

/// The note that a restarted game reads back; a crash may have left it cut short.
void read_note(fuzz::Input bytes) {
    (void)net::read_race_note(text_of(bytes));
}

fuzz::Seeds viewer_seeds() {
    return {to_bytes("Anna\n!join"), to_bytes("Bo\n  !2 jetzt"), to_bytes("\xE2\x80\x83\n!JOIN\xC2\xA0x")};
}

/// A viewer's name, a line break, and the line; many lines in a row.
void read_viewer_lines(fuzz::Input bytes) {
    // One streamer lasts for the whole input, so later lines meet the state that earlier ones
    // left, and the next input starts afresh.
    halvoria::Streamer streamer;
    // An open vote gives numbered lines such as "!2" something to count for.
    streamer.vote = halvoria::Vote{};
    std::string_view rest = text_of(bytes);
    while (!rest.empty()) {
        // `find` returns `npos` when no line break is left, and the minimum turns that into the
        // end of the text. For "Anna\n!join" the name ends at 4, five characters go, and "!join"
        // is the line.
        const std::size_t name_end = std::min(rest.find('\n'), rest.size());
        const std::string name(rest.substr(0, name_end));
        rest.remove_prefix(std::min(name_end + 1, rest.size()));
        const std::size_t line_end = std::min(rest.find('\n'), rest.size());
        halvoria::handle_chat_line(streamer, name, rest.substr(0, line_end));
        // Without the minimum, a last line that has no line break would remove one character too
        // many, which is undefined. The loop ends because each round takes at least one character.
        rest.remove_prefix(std::min(line_end + 1, rest.size()));
    }
}

const fuzz::Target race{"net-race", read_race_data, race_seeds};
const fuzz::Target note{"net-race-note", read_note, note_seeds};
const fuzz::Target viewers{"streamer-lines", read_viewer_lines, viewer_seeds};

} // namespace
