/*
 * Shows the chat that Online holds. Each frame the panel system first passes newly arrived lines
 * on to the race feed, then brings the texts of the box up to date. New lines are told by
 * comparing the running chat_count with the count seen last, not by the length of the list. The
 * texts are edited only where they differ from what is wanted.
 */
#include "online/chat/chat.hpp"

#include "base/i18n.hpp"
#include "online/friends/guest.hpp"
#include "ui/kit.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"
#include "veldra-online/input_rules.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::chat {
namespace {

constexpr Logger logger{"halvoria::online"};

/// The caret shows for the first half of every second.
constexpr double caret_period = 1.0;

constexpr Color typed_colour = palette::key_text;
constexpr Color hint_colour = palette::grey_blue;

bool in_race(const State<Phase>& phase) {
    return phase == Phase::Countdown || phase == Phase::Racing || phase == Phase::Results;
}

/// Lines that arrive outside a race are never passed on later.
void relay_to_feed(const online::Online& online, const State<Phase>& phase, std::optional<Mut<race::Feed>>& feed,
                   std::uint64_t& seen) {
    // A count below the one seen gives zero instead of wrapping round, and counting then goes on
    // from the lower one.
    const std::uint64_t arrived = online.chat_count > seen ? online.chat_count - seen : 0;
    seen = online.chat_count;
    // How many, not what: the log is no record of what players write.
    if (arrived > 0) logger.info("chat: {} new line(s)", arrived);
    if (arrived == 0 || !in_race(phase) || !feed) return;
    // Never reaches back beyond the list: if 12 lines arrived and 10 are held, the last 10 are
    // passed on.
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(arrived, online.chat.size()));
    race::Feed& lines = feed->edit();
    for (auto line = online.chat.end() - static_cast<std::ptrdiff_t>(count); line != online.chat.end(); ++line)
        race::feed_push(lines, shown_line(*line), false);
}

std::string newest_lines(const online::Online& online) {
    if (online.chat.empty()) return translate("chat-empty");
    // Seven lines with five shown start at index 2; a list shorter than shown_lines starts at 0.
    const std::size_t first = online.chat.size() - std::min(online.chat.size(), shown_lines);
    std::string text;
    for (std::size_t index = first; index < online.chat.size(); ++index) {
        if (index > first) text += '\n';
        text += shown_line(online.chat[index]);
    }
    return text;
}

std::string field_text(const ChatInput& input, const online::Online& online, const RealClock& clock) {
    if (!input.open) return translate(friends::plays_as_guest(online) ? "chat-guest-reads" : "chat-write-hint");
    // Counts half seconds and shows the caret on even ones: 1.3 s gives floor(2.6) = 2, shown, and
    // 1.7 s gives 3, hidden.
    const bool caret_on = std::fmod(std::floor(clock.elapsed_exact() * 2.0 / caret_period), 2.0) == 0.0;
    return input.text + (caret_on ? "|" : " ");
}

} // namespace

std::string shown_line(const online::ChatLine& line) {
    // Only the name is shortened, as from "Cy#4406" to "Cy"; an own line carries the translated
    // word instead.
    const std::string name = line.mine ? translate("chat-you") : std::string(online::short_name(line.name));
    return name + ": " + line.text;
}

// Both queries want to change Text, so each excludes the other's mark and no entity can match
// both.
void chat_panel(const ChatInput& input, const online::Online& online, const State<Phase>& phase, const RealClock& clock,
                std::optional<Mut<race::Feed>> feed, Local<std::uint64_t> seen,
                Query<Mut<Text>, With<ChatLines>, Without<ChatField>> lines,
                Query<Mut<Text>, With<ChatField>, Without<ChatLines>> fields) {
    // Comes before the checks for texts, so that the feed gets its lines and seen moves on even
    // while no chat box exists.
    relay_to_feed(online, phase, feed, *seen);
    if (!lines.empty()) {
        const std::string wanted = newest_lines(online);
        for (auto [text] : lines) {
            if (text->value != wanted) text.edit().value = wanted;
        }
    }
    if (!fields.empty()) {
        const std::string wanted = field_text(input, online, clock);
        const Color colour = input.open ? typed_colour : hint_colour;
        for (auto [text] : fields) {
            if (text->value == wanted && text->style.color == colour) continue;
            Text& shown = text.edit();
            shown.value = wanted;
            shown.style.color = colour;
        }
    }
}

} // namespace halvoria::chat
