// Friends: requests, answers and the presence that friends see.
#include "standin/serve/play_state.hpp"

namespace standin {

// Ids are looked up afresh each time, so the answer carries current names and presence. An id
// without a person is skipped.
fs::Friends PlayService::State::friends_of(const Person& who) {
    fs::Friends answer;
    for (const PlayerId id : who.friends) {
        if (Person* other = person(id)) answer.friends.push_back({other->player, presence(*other)});
    }
    for (const PlayerId id : who.incoming) {
        if (Person* other = person(id)) answer.incoming.push_back(other->player);
    }
    for (const PlayerId id : who.outgoing) {
        if (Person* other = person(id)) answer.outgoing.push_back(other->player);
    }
    return answer;
}

void PlayService::State::send_friends(PlayerId id) {
    if (Person* who = person(id)) send_to(who->peer, friends_of(*who));
}

// Each friend gets a complete new list rather than just the change. Call it after the state behind
// the presence has changed, because the lists are built at once.
void PlayService::State::tell_friends(const Person& who) {
    for (const PlayerId id : who.friends)
        send_friends(id);
}

void PlayService::State::handle(Person& me, const ts::AddFriend& request) {
    if (me.player.guest) return notice(me.player.id, "guest-no-friends");
    const std::string_view wanted = trim(request.name);
    Person* found = nullptr;
    for (auto& [id, other] : people) {
        if (other.player.guest) continue;
        // A name with its tag must match in full. Without a '#' the short name is enough, so
        // "anna" finds "Anna#1234"; if several share it, the first one met is taken.
        if (equals_ignore_ascii_case(other.player.name, wanted) ||
            (!wanted.contains('#') && equals_ignore_ascii_case(short_name(other.player.name), wanted))) {
            found = &other;
            break;
        }
    }
    if (!found) return notice(me.player.id, "friend-unknown");
    if (found == &me) return notice(me.player.id, "friend-self");
    // Asking an existing friend changes nothing; the lists are sent again in case the asker's are
    // out of date.
    if (me.friends.contains(found->player.id)) return send_friends(me.player.id);
    // Both sides need room. Only friendships count towards the limit, not open requests.
    if (me.friends.size() >= friend_limit || found->friends.size() >= friend_limit)
        return notice(me.player.id, "friend-too-many");
    // The other has already asked, so this request serves as the acceptance and no second open
    // request arises.
    if (me.incoming.contains(found->player.id)) {
        befriend(me, *found);
        return notice(me.player.id, "friend-now");
    }
    me.outgoing.insert(found->player.id);
    found->incoming.insert(me.player.id);
    send_friends(me.player.id);
    send_friends(found->player.id);
    notice(me.player.id, "friend-asked");
}

// Friendship is kept on both sides, so each pass clears the open requests in either direction and
// then enters the friend. Callers check the limit first.
void PlayService::State::befriend(Person& a, Person& b) {
    for (auto [one, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        one->incoming.erase(other->player.id);
        one->outgoing.erase(other->player.id);
        one->friends.insert(other->player.id);
    }
    send_friends(a.player.id);
    send_friends(b.player.id);
}

void PlayService::State::handle(Person& me, const ts::AnswerFriend& request) {
    Person* other = person(request.id);
    // The request may have been withdrawn meanwhile, so the answerer just gets the current lists.
    if (!other || !me.incoming.contains(request.id)) return send_friends(me.player.id);
    if (request.accept) {
        // The limit is tested again because either list may have grown since the request. On
        // refusal the request stays open and can be answered later.
        if (me.friends.size() >= friend_limit || other->friends.size() >= friend_limit)
            return notice(me.player.id, "friend-too-many");
        befriend(me, *other);
        // The notice goes to the one who asked; the answerer sees the result in the lists that
        // befriend sends.
        return notice(other->player.id, "friend-now");
    }
    me.incoming.erase(request.id);
    other->outgoing.erase(me.player.id);
    send_friends(me.player.id);
    send_friends(other->player.id);
}

// Ends a friendship and also withdraws or declines an open request, since all three sets are
// cleared on both sides. Erasing an absent id does nothing.
void PlayService::State::handle(Person& me, const ts::RemoveFriend& request) {
    Person* other = person(request.id);
    if (!other) return;
    for (auto [one, id] : {std::pair{&me, request.id}, std::pair{other, me.player.id}}) {
        one->friends.erase(id);
        one->incoming.erase(id);
        one->outgoing.erase(id);
    }
    send_friends(me.player.id);
    send_friends(other->player.id);
}

} // namespace standin
