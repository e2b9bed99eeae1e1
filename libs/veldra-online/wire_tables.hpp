/*
 * Maps the shared records, the client's requests and the server's messages to their names on the
 * wire. Each overload takes a pointer or value that is used only for its type, and returns the
 * names that go with that type. The overloads stand in the namespaces of their types, where
 * argument-dependent lookup finds them, so types of the same name in different namespaces get
 * separate records. Member pointers tie each entry to the C++ field, so renaming a member fails to
 * compile here, while a changed string alters the wire form unnoticed.
 */
#pragma once

#include "veldra-base/records/record.hpp"
#include "veldra-online/from_server.hpp"
#include "veldra-online/to_server.hpp"

// The wire form of every record and message. The order of the fields is part of it. Slow to compile, and meant for
// codec.cpp alone.

namespace veldra::online {

// The strings are what counts on the wire: an enumerator can be renamed in C++ as long as its
// string stays. A new one needs a row here; to_array works out the count itself.
constexpr auto enum_names(Presence) {
    return std::to_array<EnumName<Presence>>({{Presence::Offline, "Offline"},
                                              {Presence::Online, "Online"},
                                              {Presence::InGroup, "InGroup"},
                                              {Presence::Playing, "Playing"}});
}

// ListTracks sends one of these names as its `sort`, Popular if the caller sets nothing.
constexpr auto enum_names(Sort) {
    return std::to_array<EnumName<Sort>>({{Sort::Popular, "Popular"},
                                          {Sort::New, "New"},
                                          {Sort::MostPlayed, "MostPlayed"},
                                          {Sort::TopRated, "TopRated"}});
}

// Only `guest` is marked defaulted() here; the mark is given field by field and not for a whole
// record.
inline Record<Player> record_of(const Player*) {
    return {"Player",
            {field<&Player::id>("id"), field<&Player::name>("name"), field<&Player::guest>("guest").defaulted()}};
}

inline Record<Friend> record_of(const Friend*) {
    return {"Friend", {field<&Friend::player>("player"), field<&Friend::presence>("presence")}};
}

inline Record<Member> record_of(const Member*) {
    return {"Member", {field<&Member::player>("player"), field<&Member::state>("state")}};
}

// Used in both directions: a client sends a listing in SetPublic, and LobbyInfo has one too. A
// change here thus affects requests and answers alike.
inline Record<Listing> record_of(const Listing*) {
    return {"Listing",
            {field<&Listing::title>("title"), field<&Listing::mode>("mode"), field<&Listing::bracket>("bracket"),
             field<&Listing::bots>("bots"), field<&Listing::info>("info").defaulted()}};
}

// The member `listing` is called "public" on the wire. That is a C++ keyword, so the member can't
// have the same name.
inline Record<Group> record_of(const Group*) {
    return {"Group",
            {field<&Group::code>("code"), field<&Group::leader>("leader"), field<&Group::members>("members"),
             field<&Group::settings>("settings"), field<&Group::playing>("playing"),
             field<&Group::listing>("public").defaulted()}};
}

// Here the listing keeps its own name, unlike in Group. Members and settings are not part of a
// lobby's entry.
inline Record<LobbyInfo> record_of(const LobbyInfo*) {
    return {"LobbyInfo",
            {field<&LobbyInfo::code>("code"), field<&LobbyInfo::leader>("leader"),
             field<&LobbyInfo::listing>("listing"), field<&LobbyInfo::players>("players"),
             field<&LobbyInfo::free>("free"), field<&LobbyInfo::rating>("rating"),
             field<&LobbyInfo::playing>("playing")}};
}

// The record of a search under way, with its start and those waiting. The request of the same name
// in to_server has only the first two fields.
inline Record<Search> record_of(const Search*) {
    return {"Search",
            {field<&Search::mode>("mode"), field<&Search::brackets>("brackets"), field<&Search::since>("since"),
             field<&Search::waiting>("waiting")}};
}

// The bare figures of a rating. The message Rating in from_server is another type, which has a
// `rating` field and adds brackets and season.
inline Record<Rating> record_of(const Rating*) {
    return {"Rating", {field<&Rating::rating>("rating"), field<&Rating::games>("games"), field<&Rating::wins>("wins")}};
}

inline Record<BracketRating> record_of(const BracketRating*) {
    return {"BracketRating", {field<&BracketRating::bracket>("bracket"), field<&BracketRating::rating>("rating")}};
}

// One player's line in a rated result, with the standing before and after. The message of the same
// name in from_server carries the `results`.
inline Record<Ranked> record_of(const Ranked*) {
    return {"Ranked",
            {field<&Ranked::player>("player"), field<&Ranked::place>("place"), field<&Ranked::before>("before"),
             field<&Ranked::after>("after")}};
}

// Has no message of its own; it travels inside Report, as the entries of `seen`.
inline Record<SeenScore> record_of(const SeenScore*) {
    return {"SeenScore", {field<&SeenScore::id>("id"), field<&SeenScore::score>("score")}};
}

// Three fields are marked defaulted() in the middle of the record, with `at` after them unmarked.
// The mark doesn't depend on the position.
inline Record<BoardEntry> record_of(const BoardEntry*) {
    return {"BoardEntry",
            {field<&BoardEntry::place>("place"), field<&BoardEntry::player>("player"),
             field<&BoardEntry::seconds>("seconds"), field<&BoardEntry::reached>("reached").defaulted(),
             field<&BoardEntry::hero>("hero").defaulted(), field<&BoardEntry::ghost>("ghost").defaulted(),
             field<&BoardEntry::at>("at")}};
}

// Begins with place and player like BoardEntry, but goes on with rating figures where that has a
// time.
inline Record<RankEntry> record_of(const RankEntry*) {
    return {"RankEntry",
            {field<&RankEntry::place>("place"), field<&RankEntry::player>("player"),
             field<&RankEntry::rating>("rating"), field<&RankEntry::games>("games"), field<&RankEntry::wins>("wins")}};
}

// Describes a track without its level, which only the messages UploadTrack and Track carry.
inline Record<TrackInfo> record_of(const TrackInfo*) {
    return {"TrackInfo",
            {field<&TrackInfo::id>("id"), field<&TrackInfo::title>("title"), field<&TrackInfo::site>("site"),
             field<&TrackInfo::author>("author"), field<&TrackInfo::tags>("tags"),
             field<&TrackInfo::difficulty>("difficulty"), field<&TrackInfo::created>("created"),
             field<&TrackInfo::updated>("updated"), field<&TrackInfo::version>("version"),
             field<&TrackInfo::likes>("likes"), field<&TrackInfo::plays>("plays"), field<&TrackInfo::liked>("liked")}};
}

inline Record<TrackBest> record_of(const TrackBest*) {
    return {"TrackBest", {field<&TrackBest::player>("player"), field<&TrackBest::seconds>("seconds")}};
}

namespace auth {

// Auth is a std::variant, so lookup goes by its template arguments. Those live in `auth`, which is
// why this stands here and not beside the alias in the outer namespace.
constexpr VariantForm variant_form(const Auth*) {
    return {"Auth"};
}

// The record's name joins the variant's name and the alternative's wire_name; the other
// alternatives and the messages below follow the same pattern.
inline Record<BattleNet> record_of(const BattleNet*) {
    return {"variant Auth::BattleNet", {field<&BattleNet::token>("token")}};
}

inline Record<Dev> record_of(const Dev*) {
    return {"variant Auth::Dev", {field<&Dev::name>("name")}};
}

inline Record<Guest> record_of(const Guest*) {
    return {"variant Auth::Guest", {field<&Guest::key>("key"), field<&Guest::name>("name")}};
}

} // namespace auth

namespace to_server {

// Passes a second string, which the form of Auth doesn't have, so neither can serve as a pattern
// for the other.
constexpr VariantForm variant_form(const ToServer*) {
    return {"ToServer", "t"};
}

// The records of this namespace list every field of their structs, in the order of declaration,
// and mark none as defaulted().
inline Record<Hello> record_of(const Hello*) {
    return {"variant ToServer::Hello",
            {field<&Hello::protocol>("protocol"), field<&Hello::game>("game"), field<&Hello::auth>("auth")}};
}

inline Record<AddFriend> record_of(const AddFriend*) {
    return {"variant ToServer::AddFriend", {field<&AddFriend::name>("name")}};
}

// Shows how the table and the struct belong together: `id` and `accept` are the two fields
// declared in to_server.hpp, and a third one added there would be missing on the wire until it is
// listed here.
inline Record<AnswerFriend> record_of(const AnswerFriend*) {
    return {"variant ToServer::AnswerFriend", {field<&AnswerFriend::id>("id"), field<&AnswerFriend::accept>("accept")}};
}

inline Record<RemoveFriend> record_of(const RemoveFriend*) {
    return {"variant ToServer::RemoveFriend", {field<&RemoveFriend::id>("id")}};
}

// CreateGroup has no fields and no record before this one. The same holds for LeaveGroup, Finish
// and CancelSearch, which have only their wire_name.
inline Record<JoinGroup> record_of(const JoinGroup*) {
    return {"variant ToServer::JoinGroup", {field<&JoinGroup::code>("code")}};
}

inline Record<Invite> record_of(const Invite*) {
    return {"variant ToServer::Invite", {field<&Invite::id>("id")}};
}

inline Record<Kick> record_of(const Kick*) {
    return {"variant ToServer::Kick", {field<&Kick::id>("id")}};
}

// The whole state is one field, so the game can change what is inside without a change to this
// table.
inline Record<SetMember> record_of(const SetMember*) {
    return {"variant ToServer::SetMember", {field<&SetMember::state>("state")}};
}

inline Record<SetGroup> record_of(const SetGroup*) {
    return {"variant ToServer::SetGroup", {field<&SetGroup::settings>("settings")}};
}

inline Record<Start> record_of(const Start*) {
    return {"variant ToServer::Start", {field<&Start::setup>("setup")}};
}

// `to` is a std::optional and yet not marked defaulted(): whether a member may be empty in C++ and
// whether its field has the mark are separate matters.
inline Record<Game> record_of(const Game*) {
    return {"variant ToServer::Game", {field<&Game::data>("data"), field<&Game::to>("to")}};
}

inline Record<Report> record_of(const Report*) {
    return {"variant ToServer::Report", {field<&Report::score>("score"), field<&Report::seen>("seen")}};
}

inline Record<Ping> record_of(const Ping*) {
    return {"variant ToServer::Ping", {field<&Ping::client>("client")}};
}

// The only field is optional, so the message stays meaningful without a listing: it then makes the
// group private.
inline Record<SetPublic> record_of(const SetPublic*) {
    return {"variant ToServer::SetPublic", {field<&SetPublic::listing>("listing")}};
}

inline Record<ListLobbies> record_of(const ListLobbies*) {
    return {"variant ToServer::ListLobbies",
            {field<&ListLobbies::mode>("mode"), field<&ListLobbies::bracket>("bracket")}};
}

inline Record<JoinLobby> record_of(const JoinLobby*) {
    return {"variant ToServer::JoinLobby", {field<&JoinLobby::code>("code")}};
}

// Within this namespace Search means the request, so the member pointers refer to its fields and
// not to those of the outer record.
inline Record<Search> record_of(const Search*) {
    return {"variant ToServer::Search", {field<&Search::mode>("mode"), field<&Search::brackets>("brackets")}};
}

// `id` comes first although it is optional, and it stays in the list for a new track as well.
inline Record<UploadTrack> record_of(const UploadTrack*) {
    return {"variant ToServer::UploadTrack",
            {field<&UploadTrack::id>("id"), field<&UploadTrack::title>("title"), field<&UploadTrack::site>("site"),
             field<&UploadTrack::tags>("tags"), field<&UploadTrack::difficulty>("difficulty"),
             field<&UploadTrack::level>("level")}};
}

// `sort` is an enum and relies on the names given for Sort near the top.
inline Record<ListTracks> record_of(const ListTracks*) {
    return {"variant ToServer::ListTracks",
            {field<&ListTracks::query>("query"), field<&ListTracks::site>("site"), field<&ListTracks::sort>("sort"),
             field<&ListTracks::page>("page"), field<&ListTracks::mine>("mine")}};
}

inline Record<GetTrack> record_of(const GetTrack*) {
    return {"variant ToServer::GetTrack", {field<&GetTrack::id>("id")}};
}

inline Record<LikeTrack> record_of(const LikeTrack*) {
    return {"variant ToServer::LikeTrack", {field<&LikeTrack::id>("id"), field<&LikeTrack::like>("like")}};
}

// Has the same fields as ReportPlayer, but there the id is a PlayerId and here it is a track's
// number.
inline Record<ReportTrack> record_of(const ReportTrack*) {
    return {"variant ToServer::ReportTrack", {field<&ReportTrack::id>("id"), field<&ReportTrack::reason>("reason")}};
}

inline Record<DeleteTrack> record_of(const DeleteTrack*) {
    return {"variant ToServer::DeleteTrack", {field<&DeleteTrack::id>("id")}};
}

inline Record<TrackPlayed> record_of(const TrackPlayed*) {
    return {"variant ToServer::TrackPlayed", {field<&TrackPlayed::id>("id")}};
}

inline Record<TrackTime> record_of(const TrackTime*) {
    return {"variant ToServer::TrackTime", {field<&TrackTime::id>("id"), field<&TrackTime::seconds>("seconds")}};
}

inline Record<Chat> record_of(const Chat*) {
    return {"variant ToServer::Chat", {field<&Chat::text>("text")}};
}

inline Record<ReportPlayer> record_of(const ReportPlayer*) {
    return {"variant ToServer::ReportPlayer", {field<&ReportPlayer::id>("id"), field<&ReportPlayer::reason>("reason")}};
}

// `reached`, `hero` and `ghost` carry no mark here, while BoardEntry marks its fields of the same
// names. The two records can't be changed as if they were one.
inline Record<SubmitTime> record_of(const SubmitTime*) {
    return {"variant ToServer::SubmitTime",
            {field<&SubmitTime::board>("board"), field<&SubmitTime::course>("course"),
             field<&SubmitTime::seconds>("seconds"), field<&SubmitTime::reached>("reached"),
             field<&SubmitTime::hero>("hero"), field<&SubmitTime::ghost>("ghost")}};
}

inline Record<GetBoard> record_of(const GetBoard*) {
    return {"variant ToServer::GetBoard",
            {field<&GetBoard::board>("board"), field<&GetBoard::course>("course"), field<&GetBoard::season>("season")}};
}

// The player stands between course and season, so the list isn't that of GetBoard with a field
// added at the end.
inline Record<GetGhost> record_of(const GetGhost*) {
    return {"variant ToServer::GetGhost",
            {field<&GetGhost::board>("board"), field<&GetGhost::course>("course"), field<&GetGhost::player>("player"),
             field<&GetGhost::season>("season")}};
}

inline Record<GetRanking> record_of(const GetRanking*) {
    return {"variant ToServer::GetRanking",
            {field<&GetRanking::bracket>("bracket"), field<&GetRanking::season>("season")}};
}

inline Record<SetListed> record_of(const SetListed*) {
    return {"variant ToServer::SetListed", {field<&SetListed::shown>("shown")}};
}

} // namespace to_server

namespace from_server {

// The same two-string form as for ToServer, under the name of the other direction.
constexpr VariantForm variant_form(const FromServer*) {
    return {"FromServer", "t"};
}

inline Record<Welcome> record_of(const Welcome*) {
    return {"variant FromServer::Welcome", {field<&Welcome::me>("me")}};
}

// Hides the outer Rating within this namespace. The two later fields are marked defaulted(), the
// rating itself isn't.
inline Record<Rating> record_of(const Rating*) {
    return {"variant FromServer::Rating",
            {field<&Rating::rating>("rating"), field<&Rating::brackets>("brackets").defaulted(),
             field<&Rating::season>("season").defaulted()}};
}

inline Record<Ranked> record_of(const Ranked*) {
    return {"variant FromServer::Ranked", {field<&Ranked::results>("results")}};
}

// The reason is unmarked, while `code` and `args` are marked defaulted(). Notice follows the same
// pattern with its text; TryAgain has no args.
inline Record<Refused> record_of(const Refused*) {
    return {"variant FromServer::Refused",
            {field<&Refused::reason>("reason"), field<&Refused::code>("code").defaulted(),
             field<&Refused::args>("args").defaulted()}};
}

inline Record<TryAgain> record_of(const TryAgain*) {
    return {"variant FromServer::TryAgain",
            {field<&TryAgain::reason>("reason"), field<&TryAgain::code>("code").defaulted()}};
}

// The friends and the open requests of both directions come in one message.
inline Record<Friends> record_of(const Friends*) {
    return {"variant FromServer::Friends",
            {field<&Friends::friends>("friends"), field<&Friends::incoming>("incoming"),
             field<&Friends::outgoing>("outgoing")}};
}

inline Record<Notice> record_of(const Notice*) {
    return {"variant FromServer::Notice",
            {field<&Notice::text>("text"), field<&Notice::code>("code").defaulted(),
             field<&Notice::args>("args").defaulted()}};
}

inline Record<Invited> record_of(const Invited*) {
    return {"variant FromServer::Invited", {field<&Invited::by>("by"), field<&Invited::code>("code")}};
}

// Wraps the group in a single field, so the message and the outer record Group stay two types
// despite the shared name.
inline Record<Group> record_of(const Group*) {
    return {"variant FromServer::Group", {field<&Group::group>("group")}};
}

inline Record<Started> record_of(const Started*) {
    return {"variant FromServer::Started", {field<&Started::setup>("setup"), field<&Started::at>("at")}};
}

// The counterpart of the client's Game: that one names a receiver in `to`, this one the sender in
// `from`.
inline Record<Game> record_of(const Game*) {
    return {"variant FromServer::Game", {field<&Game::from>("from"), field<&Game::data>("data")}};
}

// `client` matches the only field of Ping, and `server` adds the other side's figure.
inline Record<Pong> record_of(const Pong*) {
    return {"variant FromServer::Pong", {field<&Pong::client>("client"), field<&Pong::server>("server")}};
}

inline Record<Lobbies> record_of(const Lobbies*) {
    return {"variant FromServer::Lobbies", {field<&Lobbies::lobbies>("lobbies")}};
}

inline Record<Searching> record_of(const Searching*) {
    return {"variant FromServer::Searching", {field<&Searching::search>("search")}};
}

inline Record<Tracks> record_of(const Tracks*) {
    return {"variant FromServer::Tracks",
            {field<&Tracks::tracks>("tracks"), field<&Tracks::page>("page"), field<&Tracks::more>("more")}};
}

// Holds the level and the best times beside the info, whereas Tracks is a page of a list, with
// `more` next to the page number.
inline Record<Track> record_of(const Track*) {
    return {"variant FromServer::Track",
            {field<&Track::info>("info"), field<&Track::level>("level"), field<&Track::best>("best")}};
}

inline Record<TrackSaved> record_of(const TrackSaved*) {
    return {"variant FromServer::TrackSaved", {field<&TrackSaved::info>("info")}};
}

// The client's Chat has only a text; here the sender's `from` and `name` come with it.
inline Record<Chat> record_of(const Chat*) {
    return {"variant FromServer::Chat",
            {field<&Chat::from>("from"), field<&Chat::name>("name"), field<&Chat::text>("text")}};
}

// Names the board but not the course, so a client that needs the course has to remember what it
// submitted.
inline Record<TimeSaved> record_of(const TimeSaved*) {
    return {"variant FromServer::TimeSaved",
            {field<&TimeSaved::board>("board"), field<&TimeSaved::place>("place"), field<&TimeSaved::best>("best"),
             field<&TimeSaved::refused>("refused").defaulted()}};
}

// From `season` on, the fields are the same and in the same order as in Ranking: season_name,
// total, entries and mine. Only season_name is marked defaulted().
inline Record<Board> record_of(const Board*) {
    return {"variant FromServer::Board",
            {field<&Board::board>("board"), field<&Board::course>("course"), field<&Board::season>("season"),
             field<&Board::season_name>("season_name").defaulted(), field<&Board::total>("total"),
             field<&Board::entries>("entries"), field<&Board::mine>("mine")}};
}

// Gives back the board and the player, but neither the course nor the season that GetGhost can ask
// for.
inline Record<Ghost> record_of(const Ghost*) {
    return {"variant FromServer::Ghost",
            {field<&Ghost::board>("board"), field<&Ghost::player>("player"), field<&Ghost::data>("data")}};
}

// Identified by its bracket, where Board has a board and a course.
inline Record<Ranking> record_of(const Ranking*) {
    return {"variant FromServer::Ranking",
            {field<&Ranking::bracket>("bracket"), field<&Ranking::season>("season"),
             field<&Ranking::season_name>("season_name").defaulted(), field<&Ranking::total>("total"),
             field<&Ranking::entries>("entries"), field<&Ranking::mine>("mine")}};
}

} // namespace from_server

} // namespace veldra::online
