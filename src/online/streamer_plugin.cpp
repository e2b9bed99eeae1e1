/*
 * Runs the Twitch chat's votes during a race and shows them. follow_channel opens or drops the
 * reader, read_chat turns its events into changes of Streamer, and run_chat_vote moves from open
 * vote to winning effect to pause; the panel and the join hint only read that state. The times in
 * Streamer count on its own clock, which run_chat_vote advances, so votes and effects stand still
 * outside a race and in a group race.
 */
#include "online/streamer_plugin.hpp"

#include "base/i18n.hpp"
#include "combat/combat.hpp"
#include "online/streamer_chat.hpp"
#include "ui/kit.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"

#include <cmath>
#include <limits>

namespace halvoria {
namespace {

/// Seconds of race clock: a vote stays open this long, its winner acts this long, and the next opens this long after.
constexpr float vote_length = 20.0f;
// Shorter than vote_pause, so an effect is over 8 seconds before the next vote opens.
constexpr float effect_length = 12.0f;
constexpr float vote_pause = 20.0f;
/// Factors on run speed and jump while the chat's effect lasts.
constexpr float turbo_speed = 1.35f;
constexpr float feather_jump = 1.22f;
/// Seconds that the chat's sheep last, and the sheep's creature display.
constexpr float sheep_seconds = 4.0f;
constexpr std::uint32_t sheep_display = 856;
/// Bots that viewers can take, at most.
constexpr std::uint8_t most_seats = 5;
constexpr std::uint64_t fresh_rng = 0x9e3779b97f4a7c15;

// Goes by the reader and not by the connected flag, so votes go on while the connection is down.
bool streaming(const Streamer& streamer) {
    return streamer.reader || streamer.test_viewers;
}

std::string effect_name(ChatEffect effect) {
    return translate(effect_key(effect));
}

std::uint64_t ballots_for(const Vote& vote, std::size_t option) {
    return static_cast<std::uint64_t>(
        std::ranges::count_if(vote.ballots, [&](const auto& ballot) { return ballot.second == option; }));
}

long rounded_seconds(float seconds) {
    return round_to<long>(std::max(seconds, 0.0f));
}

void decide_vote(Streamer& streamer, std::optional<Mut<race::Feed>>& feed, ChatBoost& boost,
                 Query<Entity, combat::Buffs*, With<race::Racer>, Without<race::PlayerRacer>>& rivals,
                 Commands commands) {
    // The caller makes sure that a vote is open. Taking it out here closes it, so no later ballot
    // counts and open_vote can set a new one.
    const Vote vote = *std::exchange(streamer.vote, std::nullopt);
    // Without ballots the counts are 0, 0, 0 and the first option wins, so a vote that nobody used
    // still ends in an effect.
    const VoteResult won = vote_winner({ballots_for(vote, 0), ballots_for(vote, 1), ballots_for(vote, 2)});
    const ChatEffect effect = vote.options[won.option];
    if (feed) {
        race::feed_push(
            feed->edit(),
            translate("stream-decided", {{"effect", effect_name(effect)}, {"n", static_cast<double>(won.count)}}),
            true);
    }
    streamer.effect = effect;
    streamer.effect_until = streamer.clock + effect_length;
    switch (effect) {
    case ChatEffect::Turbo: boost.speed = turbo_speed; break;
    case ChatEffect::Feather: boost.jump = feather_jump; break;
    case ChatEffect::Sheep:
        // Applied once, for 4 seconds, while streamer.effect stays set for the full 12. The query
        // leaves the player out.
        for (auto [rival, buffs] : rivals)
            combat::apply_status(combat::Polymorph{sheep_seconds, sheep_display}, commands, rival, buffs);
        break;
    // Nothing to set here: run_chat_vote adds each frame's step to rush.seconds as long as this
    // effect is the current one.
    case ChatEffect::TrapRush: break;
    }
    streamer.next_vote = streamer.clock + vote_pause;
}

void open_vote(Streamer& streamer, std::optional<Mut<race::Feed>>& feed) {
    streamer.vote = Vote{.closes = streamer.clock + vote_length, .options = draw_vote_options(streamer.rng)};
    // Infinity while the vote is open; decide_vote sets a real time again.
    streamer.next_vote = std::numeric_limits<float>::infinity();
    if (feed) race::feed_push(feed->edit(), translate("stream-vote-open"), false);
}

void spawn_vote_panel(Commands commands, std::string text) {
    const UiBuilder panel =
        UiBuilder::root(
            commands,
            card({.absolute = true, .top = 150, .right = 24, .min_width = 260, .padding = 12, .pick = Pick::Ignore}))
            .with(VotePanel{});
    TextStyle look = body_text(15, Color::srgb(0.776f, 0.816f, 0.918f));
    look.shadow = TextShadow{.offset = {1.5f, 1.5f}, .color = Color::srgb(0.043f, 0.063f, 0.149f, 0.85f)};
    panel.text(std::move(text), look).with(VoteText{});
}

} // namespace

void follow_channel(const Settings& settings, Streamer& streamer) {
    const std::string wanted = veldra::online::normalize_twitch_channel(settings.twitch);
    // No reader counts as the empty channel, so with no channel set the function returns at once
    // and the made-up viewers of read_chat keep their places. The comparison also keeps a running
    // reader from being replaced every frame.
    const std::string current = streamer.reader ? streamer.reader->channel() : std::string();
    if (wanted == current) return;
    streamer.reader.reset();
    if (!wanted.empty())
        streamer.reader = std::make_shared<const veldra::online::TwitchChat>(veldra::online::start_twitch_chat(wanted));
    streamer.connected = false;
    streamer.talkers.clear();
    streamer.joined.clear();
    streamer.blocked.clear();
    streamer.rng = fresh_rng;
}

void read_chat(Streamer& streamer, Local<bool> started) {
    if (!*started) {
        *started = true;
        // Names that are no text would end up on the seats and in the feed.
        if (const auto viewers = env_text("HALVORIA_DEV_VIEWERS"); viewers && is_utf8(*viewers)) {
            streamer.connected = true;
            streamer.test_viewers = true;
            for (const std::string_view viewer : split(*viewers, ','))
                handle_chat_line(streamer, std::string(viewer), "!join");
        }
    }
    if (!streamer.reader) return;
    for (veldra::online::TwitchEvent& event : streamer.reader->drain()) {
        if (std::holds_alternative<veldra::online::TwitchJoined>(event)) {
            streamer.connected = true;
        } else if (std::holds_alternative<veldra::online::TwitchClosed>(event)) {
            // The reader is kept, and a later TwitchJoined turns this true again.
            streamer.connected = false;
        } else {
            const auto& line = std::get<veldra::online::TwitchLine>(event);
            // A display name outside ASCII, or an empty one, gives way to the login: "Zoë" with
            // the login "zoe" counts as "zoe". The cast matters where char is signed, since bytes
            // from 128 up would be negative there and pass the comparison.
            const bool ascii =
                std::ranges::all_of(line.name, [](char c) { return static_cast<unsigned char>(c) < 128; });
            handle_chat_line(streamer, ascii && !line.name.empty() ? line.name : line.login, line.text);
        }
    }
}

void run_chat_vote(const GameClock& clock, Streamer& streamer, const online::NetRace* group,
                   std::optional<Mut<race::Feed>> feed, ChatBoost& boost, TrapRush& rush,
                   Query<Entity, combat::Buffs*, With<race::Racer>, Without<race::PlayerRacer>> rivals,
                   Commands commands) {
    // A group race keeps to the rules that every member agreed on.
    if (!streaming(streamer) || (group && group->active)) return;
    const float step = clock.delta();
    // A vote opened at clock 10 closes at 30, its effect ends at 42 and the next vote opens at 50.
    // Each step happens in the first frame at or after its time, and the later times count from
    // that frame.
    streamer.clock += step;
    if (streamer.effect) {
        // Added before the end is checked, so the frame in which the effect ends still counts with
        // its whole step.
        if (*streamer.effect == ChatEffect::TrapRush) rush.seconds += step;
        if (streamer.clock >= streamer.effect_until) {
            streamer.effect.reset();
            streamer.effect_until = 0.0f;
            boost = ChatBoost{};
        }
    }
    if (streamer.vote && streamer.clock >= streamer.vote->closes) decide_vote(streamer, feed, boost, rivals, commands);
    if (!streamer.vote && streamer.clock >= streamer.next_vote) open_vote(streamer, feed);
}

std::string vote_panel_text(const Streamer& streamer) {
    if (!streaming(streamer)) return {};
    // An open vote goes before a running effect. With neither, the text is empty, and
    // show_vote_panel takes the panel away.
    if (const auto& vote = streamer.vote) {
        std::string text = translate("stream-vote-title",
                                     {{"s", static_cast<double>(rounded_seconds(vote->closes - streamer.clock))}}) +
                           "\n";
        for (std::size_t option = 0; option < vote->options.size(); ++option) {
            text += fmt::format("!{}  {}  ({})\n", option + 1, effect_name(vote->options[option]),
                                ballots_for(*vote, option));
        }
        return text;
    }
    if (streamer.effect) {
        return translate("stream-effect",
                         {{"effect", effect_name(*streamer.effect)},
                          {"s", static_cast<double>(rounded_seconds(streamer.effect_until - streamer.clock))}});
    }
    return {};
}

void show_vote_panel(const Streamer& streamer, const State<Phase>& phase, Query<Entity, With<VotePanel>> panels,
                     Query<Mut<Text>, With<VoteText>> texts, Commands commands) {
    const std::string text = phase == Phase::Racing ? vote_panel_text(streamer) : std::string();
    if (text.empty()) {
        if (const auto panel = panels.first()) commands.despawn(*panel);
        return;
    }
    if (panels.empty()) {
        spawn_vote_panel(commands, text);
        return;
    }
    for (auto [shown] : texts) {
        if (shown->value != text) shown.edit().value = text;
    }
}

void update_join_hint(const Streamer& streamer, const Settings& settings,
                      Query<Mut<Text>, With<online::JoinHint>> hints) {
    // A setting of 8 rivals still gives 5 seats, so with 7 viewers joined the hint says that 2 are
    // waiting. A setting of 0 counts as 1 seat.
    const std::size_t seats = std::clamp<std::uint8_t>(settings.rival_count, 1, most_seats);
    std::string hint;
    if (!streamer.connected)
        hint = translate("stream-join-connecting");
    else if (streamer.joined.size() > seats)
        hint = translate("stream-join-waiting", {{"n", static_cast<double>(streamer.joined.size() - seats)}});
    else
        hint = translate("stream-join-hint");
    for (auto [shown] : hints) {
        if (shown->value != hint) shown.edit().value = hint;
    }
}

void StreamerPlugin::build(App& app) {
    app.init_resource<Streamer, TrapRush, ChatBoost>();
    // Only the vote is held to the race; the systems below also run in the other phases, so
    // viewers can join before a race starts.
    app.add(Update, group(run_chat_vote).run_if(in_state(Phase::Racing)));
    app.add(Update, group(follow_channel, read_chat, show_vote_panel, update_join_hint));
}

} // namespace halvoria
