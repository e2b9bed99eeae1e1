/*
 * Fuzzes the online protocol in both directions, the lines of a Twitch chat, and what players type
 * in by hand. The two decoders have a target each, because their messages differ. Chat lines and
 * typed texts each go through several small checks in one run, as these are quick and take any
 * text.
 */
#include "target.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-online/codec.hpp"
#include "veldra-online/input_rules.hpp"
#include "veldra-online/twitch.hpp"

namespace {

using namespace veldra;

fuzz::Seeds server_seeds() {
    // The seeds hold both shapes of message: objects that carry their name under "t", and an array
    // that begins with it.
    return {to_bytes(R"({"t":"Group","group":{"code":"ABCDEF","leader":1,"members":[{"player":[1,"A"],"state":{}}],)"
                     R"("settings":null,"playing":false,"public":["L","Wettkampf",4,1,{"site":"x"}]}})"),
            to_bytes(R"(["Board","b","c",1,"S",2,[[1,[5,"E",true],61,0,2,true,1.7e9]],null])"),
            to_bytes(R"({"t":"Friends","friends":[{"player":[1,"A"],"presence":{"Online":{}}}],"incoming":[],)"
                     R"("outgoing":[[2,"B"]]})")};
}

fuzz::Seeds client_seeds() {
    return {to_bytes(R"({"t":"Hello","protocol":2,"game":"halvoria","auth":{"Guest":{"key":"ab","name":"Gast"}}})"),
            to_bytes(R"({"t":"Report","score":2.5,"seen":[{"id":3,"score":null}]})")};
}

fuzz::Seeds typed_seeds() {
    // The separator, the inner spaces and the spaces at the ends give the clean-up of typed text
    // something to do.
    return {to_bytes("ab-cd ef"), to_bytes(" Anna  Berg ")};
}

fuzz::Seeds chat_seeds() {
    // The carriage return stays at the end of this line, as it does when IRC text is split at line
    // feeds alone.
    return {to_bytes("@badges=;display-name=Anna;color= :anna!anna@x.tmi PRIVMSG #chan :!vote 2\r"),
            to_bytes(":tmi.twitch.tv 366 justinfan12345 #chan :End of /NAMES list")};
}

void read_chat_line(fuzz::Input bytes) {
    // The checks do not depend on one another: a line that is no chat message still reaches the
    // other two.
    const std::string_view line = text_of(bytes);
    (void)online::parse_privmsg(line);
    (void)online::is_join_confirmation(line);
    (void)online::normalize_twitch_channel(line);
}

void read_typed(fuzz::Input bytes) {
    // The view points into the fuzzer's input, so nothing here may keep it beyond the run.
    const std::string_view text = text_of(bytes);
    (void)online::normalize_group_code(text);
    (void)online::check_guest_name(text);
    (void)online::is_guest_key(text);
}

const fuzz::Target server{"online-server", [](fuzz::Input bytes) { (void)online::decode_from_server(text_of(bytes)); },
                          server_seeds};
const fuzz::Target client{"online-client", [](fuzz::Input bytes) { (void)online::decode_to_server(text_of(bytes)); },
                          client_seeds};
const fuzz::Target chat{"online-chat", read_chat_line, chat_seeds};
const fuzz::Target typed{"online-typed", read_typed, typed_seeds};

} // namespace
