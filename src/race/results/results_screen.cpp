/*
 * Builds the results screen on entering its phase and derives the wording from the race result.
 * results_screen stacks one card from top to bottom, with helpers that each add a section or,
 * where it doesn't apply, nothing; headline_of and news_of decide what is said, apart from any
 * drawing. The rating counter and the bar are built at the old rating and tagged, and confetti
 * pieces carry their motion, so that results_animation can take over. ResultsShown holds the
 * moment from which the count is timed.
 */
#include "base/i18n.hpp"
#include "base/phase.hpp"
#include "race/display/race_display.hpp"
#include "race/results/results.hpp"
#include "race/results/results_systems.hpp"
#include "ui/badges/badge.hpp"
#include "ui/kit.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/time_text.hpp"
#include "veldra-engine/engine.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace halvoria::results {
namespace {

using race::RaceResult;

namespace colour {
constexpr Color bright = palette::off_white;
constexpr Color ink = palette::key_text;
constexpr Color muted = palette::grey_blue;
constexpr Color accent = palette::cyan;
constexpr Color night = palette::ink;
constexpr Color deep_blue = palette::indigo;
constexpr Color gain = Color::srgb(0.357f, 0.89f, 0.541f);
constexpr Color loss = Color::srgb(0.878f, 0.349f, 0.231f);
} // namespace colour

constexpr float card_width = 720.0f;
/// The standings' figures are not all of one width, so their cells are given room for the widest place below ten
/// and for a five-figure Fame in either language: names, results and Fame then stand in straight columns.
constexpr float place_width = 12.0f;
constexpr float fame_width = 88.0f;

/// Whole metres, halves to even as everywhere else in the interface.
std::string metres(float height) {
    return hud::whole_number(height) + " m";
}

std::string time_or_dash(const RaceResult& result) {
    // The time is read only for a finished race.
    return result.finished ? race_time_text(result.time) : "-";
}

std::string headline_text(const RaceResult& result, const Headline& headline) {
    // This key needs a number, so it must stay the same here and in headline_of. Places count from
    // 0: place 2 reads as 3.
    if (headline.title_key == "results-place") return translate("results-place", {{"n", result.place + 1}});
    return translate(headline.title_key);
}

std::string subline_text(const RaceResult& result, const Headline& headline) {
    // Tied to headline_of in the same way; the number is that of all rows in the standings.
    if (headline.sub_key == "results-of-runners") return translate("results-of-runners", {{"n", result.rows.size()}});
    return translate(headline.sub_key);
}

void ornament(UiBuilder parent, float width) {
    const UiBuilder line = parent.row({.width = width, .align = Align::Center, .gap = 10, .margin = {4, 0}});
    line.with(Ornament{});
    // Both rules grow alike, which keeps the dot in the middle at whatever width is asked for.
    const Style rule{.height = 1, .grow = 1, .fill = colour::accent.with_alpha(0.34f)};
    line.node(rule);
    line.node({.width = 6, .height = 6, .radius = 3, .fill = colour::accent});
    line.node(rule);
}

// Takes its value as ready text but its label as a translation key, put in capitals after
// translating. Four cells of 150 with three gaps of 10 use 630 of the card's 720 pixels before
// padding, so there is little room for wider ones.
void stat_cell(UiBuilder row, std::string value, std::string_view label_key) {
    const UiBuilder cell = row.column({.width = 150,
                                       .align = Align::Center,
                                       .padding = {10, 14},
                                       .border = 1,
                                       .radius = 10,
                                       .fill = colour::deep_blue.with_alpha(0.55f),
                                       .border_color = colour::accent.with_alpha(0.3f)});
    cell.text(std::move(value), display_text(26, colour::bright));
    cell.text(to_upper(translate(label_key)), label_text(12, colour::muted));
}

void stat_row(UiBuilder card, const RaceResult& result) {
    // The height comes from the player's own row; without such a row 0 is shown.
    const auto player = std::ranges::find_if(result.rows, &race::ResultRow::is_player);
    const float height = player == result.rows.end() ? 0.0f : player->height;
    const UiBuilder row = card.row({.gap = 10, .margin = {6, 0}});
    stat_cell(row, time_or_dash(result), "results-time");
    stat_cell(row, metres(height), "results-height");
    stat_cell(row, std::to_string(result.falls), "results-falls");
    stat_cell(row, std::to_string(result.pushes), "results-kicks");
}

void notice(UiBuilder card, const RaceResult& result) {
    std::string title;
    std::string sub;
    // An own course goes before a pure run, so at most one notice shows. With neither, the
    // function returns before a box is made.
    if (result.own_course) {
        title = translate("results-own");
        sub = translate("results-own-sub", {{"name", *result.own_course}});
    } else if (result.pure) {
        title = translate("results-pure");
        sub = translate("results-pure-sub");
    } else {
        return;
    }
    const UiBuilder box = card.column(
        {.width = 100_pct, .gap = 4, .padding = 14, .radius = 10, .fill = colour::accent.with_alpha(0.12f)});
    box.text(std::move(title), display_text(18, colour::bright));
    box.text(std::move(sub), body_text(13, colour::muted));
}

void new_rank_head(UiBuilder card, const profile::Rank& rank, std::string_view name) {
    const UiBuilder head = card.column({.width = 100_pct, .align = Align::Center, .gap = 6});
    const UiBuilder holder = head.centered({.height = 150});
    // The pop has to be given the same size as the badge; the holder is 10 pixels taller than
    // both.
    badge::rank_badge(holder, rank, 140).with(badge::BadgePop{.size = 140});
    head.text(translate("results-new-rank-head"), label_text(12, colour::muted));
    head.text(named("rank", name), display_text(34, rank.color));
}

void fame_card(UiBuilder card, const RaceResult& result) {
    // Badge, title, colour and the way to the next rank are those after the race from the start;
    // only the counter and the bar set out from the old rating.
    const profile::Rank& rank = profile::rank_of(result.rating_after);
    const UiBuilder fame = card.column(
        {.width = 100_pct, .gap = 6, .padding = 14, .radius = 10, .fill = colour::deep_blue.with_alpha(0.55f)});

    const UiBuilder top = fame.row({.align = Align::Baseline, .justify = Justify::SpaceBetween});
    const UiBuilder left = top.row({.align = Align::Center, .gap = 12});
    badge::rank_badge(left, rank, 44);
    left.text(rank.title(), display_text(26, rank.color));
    left.text(to_upper(profile::bracket_name(result.bracket)), label_text(12, colour::muted));
    // results_animation finds this text by its tag and rewrites it with the same translation key.
    left.text(translate("results-fame", {{"n", result.rating_before}}), display_text(26, colour::ink))
        .with(RatingCounter{});
    // Saturates, so extreme ratings can't overflow. A change of 0 is coloured as a gain.
    const std::int32_t change = saturating_sub(result.rating_after, result.rating_before);
    top.text(translate("results-fame-change", {{"change", signed_change(change)}}),
             display_text(22, change >= 0 ? colour::gain : colour::loss));

    // Clipping cuts the fill to the track's rounded ends.
    const UiBuilder bar = fame.node({.width = 100_pct,
                                     .height = 8,
                                     .radius = 4,
                                     .overflow = Overflow::Clip,
                                     .fill = Color::white.with_alpha(0.08f)});
    // results_animation later sets only the width, so the colour stays that of the rank reached.
    bar.node({.width = percent(100.0f * profile::rank_fraction(result.rating_before)),
              .height = 100_pct,
              .fill = rank.color})
        .with(RankFill{});

    // Null at the top rank, which has nothing to count towards. Otherwise a next rank that begins
    // at 2000 and a rating of 1940 leave 60.
    const profile::Rank* next = profile::next_rank(rank);
    fame.text(next ? translate("results-to-next",
                               {{"n", next->min - result.rating_after}, {"rank", std::string_view(next->title())}})
                   : translate("results-top-rank"),
              body_text(13, colour::muted));
}

void news_chips(UiBuilder card, const RaceResult& result) {
    const std::vector<NewsItem> news = news_of(result);
    // Returns before making the row, as an empty one would still take up a gap in the card.
    if (news.empty()) return;
    const UiBuilder chips =
        card.row({.wrap = true, .justify = Justify::Center, .align_lines = Justify::Center, .gap = 8});
    for (const NewsItem& item : news) {
        const UiBuilder chip = chips.node({.padding = {6, 12},
                                           .border = 1,
                                           .radius = 14,
                                           .fill = item.colour.with_alpha(0.12f),
                                           .border_color = item.colour.with_alpha(0.6f)});
        chip.text(item.text, body_text(14, item.colour));
    }
}

// The number shown is the row's index plus 1, so the rows must already be in order of place. A
// finisher is listed with a time, any other runner with the height reached.
void standings(UiBuilder card, const RaceResult& result) {
    const UiBuilder list = card.column({.width = 100_pct, .gap = 3, .margin = edge::top(4)});
    for (std::size_t index = 0; index < result.rows.size(); ++index) {
        const race::ResultRow& runner = result.rows[index];
        const Color ink = runner.is_player ? colour::accent : colour::ink;
        const UiBuilder row = list.row(
            {.justify = Justify::SpaceBetween,
             .padding = {5, 14},
             .radius = 8,
             .fill = runner.is_player ? colour::accent.with_alpha(0.16f) : colour::deep_blue.with_alpha(0.32f)});
        const UiBuilder name = row.row({.gap = 14});
        name.text(fmt::format("{}.", index + 1), display_text(16, ink), {.min_width = place_width});
        name.text(runner.name, body_text(16, ink));
        const UiBuilder score = row.row({.gap = 24});
        score.text(runner.finished ? race_time_text(runner.time) : metres(runner.height), body_text(16, ink));
        TextStyle fame = body_text(16, colour::muted);
        fame.align = TextAlign::Right;
        score.text(translate("results-fame", {{"n", runner.rating}}), fame, {.min_width = fame_width});
    }
}

void spawn_confetti(UiBuilder root, float at) {
    for (const ConfettiPiece& piece : confetti_burst(at)) {
        // The pieces hang on the full-screen root, not the card, so 100 percent from the top is
        // the lower edge of the screen. They ignore the pointer, which leaves the buttons
        // clickable while confetti passes over them.
        root.node({.absolute = true,
                   .left = piece.from_right ? 100_pct : 0_pct,
                   .top = 100_pct,
                   .width = piece.size.x,
                   .height = piece.size.y,
                   .fill = piece.colour,
                   .pick = Pick::Ignore})
            .with(piece.motion);
    }
}

} // namespace

void results_screen(Commands commands, const RaceResult& result, const RealClock& clock, const editor::EditorRun* run) {
    // One reading serves both as the animation's zero point and as the seed of the confetti.
    const float at = clock.elapsed();
    commands.insert_resource(ResultsShown{at});
    const Headline headline = headline_of(result);

    // The square root of 0.5 is the distance from the centre of a unit square to its corner, so
    // the darkening reaches full strength in the corners.
    const UiBuilder root =
        UiBuilder::root(commands, centered({.width = 100_pct,
                                            .height = 100_pct,
                                            .gradients = {radial_gradient({{colour::night.with_alpha(0.55f), 0},
                                                                           {colour::night.with_alpha(0.9f), 100}},
                                                                          Vec2(0.5f), Vec2(std::sqrt(0.5f)))}}));
    // Takes the whole screen down with the phase, since everything below is built under this root.
    root.with(DespawnOnExit{Phase::Results});

    const UiBuilder card = root.column(halvoria::card({.width = card_width,
                                                       .direction = FlexDirection::Column,
                                                       .align = Align::Center,
                                                       .gap = 12,
                                                       .padding = {32, 44}}));
    caption(card, translate(slug("mode", enum_name(result.mode))));
    card.text(headline_text(result, headline), display_text(78, headline.celebrate ? colour::bright : colour::ink));
    card.text(subline_text(result, headline), body_text(17, colour::muted));
    ornament(card, 360);
    stat_row(card, result);
    notice(card, result);
    // An unrated race shows neither the new rank nor Fame. The rank's name is read only if one was
    // set.
    if (result.rated) {
        if (result.new_rank) new_rank_head(card, profile::rank_of(result.rating_after), *result.new_rank);
        fame_card(card, result);
    }
    news_chips(card, result);
    // With a single row there is nobody to compare with, so the table is left out.
    if (result.rows.size() != 1) standings(card, result);

    const UiBuilder buttons = card.row({.align = Align::Center, .gap = 12, .margin = edge::top(8)});
    button(buttons, translate("results-again"), Action::Again,
           {.primary = true, .width = 260, .height = 52, .font_size = 18})
        .with(Primary{});
    // Outside an editor run, or with no run at all, the label names the main menu. The action is
    // the same either way.
    const bool from_editor = run && run->run_from_editor;
    button(buttons, translate(from_editor ? "hud-back-to-editor" : "hud-main-menu"), Action::Menu,
           {.width = 200, .height = 40, .font_size = 14});

    if (headline.celebrate) spawn_confetti(root, at);
}

// The order of the tests decides: giving up goes before any place, and a lower place before a win.
// With five rows, place 2 and no finish, the place is shown and no confetti flies; place 0 in the
// same field celebrates even without a finish.
Headline headline_of(const RaceResult& result) {
    const std::size_t runners = result.rows.size();
    if (result.gave_up) return {"results-gave-up", "results-gave-up-sub", result.finished};
    if (runners != 1 && result.place > 0) return {"results-place", "results-of-runners", result.finished};
    // Highest of a field that ran out of time: nobody reached the summit, so the height won it.
    if (runners != 1) return {"results-win", result.finished ? "results-win-sub" : "results-time-up-sub", true};
    // From here on there is one runner, so only reaching the summit counts.
    if (result.finished) return {"results-summit", "results-summit-sub", true};
    return {"results-time-up", "results-time-up-sub", false};
}

// The order of the pushes is the order of the chips: rank, best, titles, tasks. The rank takes its
// own colour, that of the rating after the race.
std::vector<NewsItem> news_of(const RaceResult& result) {
    std::vector<NewsItem> news;
    if (result.new_rank)
        news.push_back({translate("results-news-rank", {{"rank", std::string_view(named("rank", *result.new_rank))}}),
                        profile::rank_of(result.rating_after).color});
    // A test run doesn't announce a best.
    if (result.new_best && !result.test_run) news.push_back({translate("results-news-best"), colour::accent});
    for (const std::string& title : result.new_titles)
        news.push_back(
            {translate("results-news-title", {{"title", std::string_view(named("title", title))}}), colour::accent});
    for (const race::FinishedTask& task : result.tasks_done)
        news.push_back(
            {translate("results-news-quest", {{"quest", std::string_view(task.text)}, {"honor", task.reward}}),
             colour::gain});
    return news;
}

// A negative number brings its own sign, so only the others get one added.
std::string signed_change(std::int32_t change) {
    return change >= 0 ? fmt::format("+{}", change) : std::to_string(change);
}

} // namespace halvoria::results
