/*
 * Turns a `CommunityView` into a tree of nodes: a filter row, then the list beside the opened
 * track, then the pager. No state is kept here. What is selected, armed, loading or refused is
 * read from the view during the build, and each control gets its action from `options.action_for`,
 * so a press shows its effect only after the owner has changed the view and built the browser
 * again. The view is passed as mutable down to `site_picture_frame`, which looks up pictures
 * through it; the other helpers only read it.
 */
#include "editor/track_browser.hpp"

#include "base/i18n.hpp"
#include "base/site_id.hpp"
#include "editor/site_pictures.hpp"
#include "ui/kit.hpp"
#include "ui/marks.hpp"
#include "ui/palette.hpp"
#include "veldra-base/time_text.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-engine/ui/pointer.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::editor {
namespace {

/// Pixels.
constexpr float detail_width = 400.0f;
// Also subtracted in `list_column`, so that list, gap and panel fill the width exactly: 886 + 18 +
// 400 = 1304.
constexpr float content_gap = 18.0f;
// Fixed, so the pager keeps its place whether the list holds cards or a short notice.
constexpr float content_height = 560.0f;
// Has to match the 12 in the list's own gap, since `list_column` works out the card width from it.
constexpr float card_gap = 12.0f;
// The picture's 84, twice 7 of padding and twice 1 of border add up to this, so a taller picture
// needs a taller card.
constexpr float card_height = 100.0f;
/// Best times that the opened track lists.
constexpr std::size_t best_rows = 5;
/// Where a tall picture's band starts, as a share of the rows that it leaves out: skies sit above, ground below.
constexpr float tall_band_top = 0.35f;

constexpr Color selected_chip = palette::selected;
constexpr Color selected_chip_hover = palette::selected_hover;

// Replaces any shadow that the style already has.
TextStyle shadowed(TextStyle style) {
    style.shadow = TextShadow{.offset = {1.5f, 1.5f}, .color = palette::text_shadow};
    return style;
}

TextStyle running(float size, Color color) {
    return shadowed(body_text(size, color));
}

TextStyle heading(float size) {
    return shadowed(display_text(size, palette::off_white));
}

// A row for layout only: it ignores the pointer, and children that do not fit move to a further
// line, as longer translations may need.
UiBuilder browser_row(UiBuilder parent, float gap) {
    return parent.row({.wrap = true, .align = Align::Center, .gap = gap, .pick = Pick::Ignore});
}

// The rest colour goes into both the fill and `OwnGround`; the two must agree, or the chip would
// not start in the colour that it is said to rest in.
void browser_chip(UiBuilder parent, std::string_view label, Action action, bool selected) {
    const Color rest = selected ? selected_chip : palette::ink.with_alpha(0.6f);
    const Color hover = selected ? selected_chip_hover : palette::indigo;
    const UiBuilder chip =
        parent.node(centered({.height = 34,
                              .padding = {0, 14},
                              .border = 1,
                              .radius = 17,
                              .fill = rest,
                              .border_color = selected ? palette::off_white.with_alpha(0.55f) : palette::border,
                              .outline = hover_outline}));
    chip.with(action, OwnGround{rest, hover});
    chip.text(std::string(label), running(14, selected ? palette::off_white : palette::key_text));
}

// Takes the full width of its parent and returns the box, so that a caller can add more below the
// text, as `list_column` does with the extra buttons.
UiBuilder browser_notice(UiBuilder parent, std::string_view title, std::string_view text) {
    const UiBuilder box = parent.column({.width = 100_pct,
                                         .gap = 10,
                                         .padding = 28,
                                         .border = 1,
                                         .radius = 8,
                                         .fill = palette::ink.with_alpha(0.55f),
                                         .border_color = palette::border});
    box.text(std::string(title), heading(22));
    box.text(std::string(text), running(15, palette::key_text));
    return box;
}

// Spawns the frame at its full size whether or not there is a picture. Until one has loaded the
// frame stays a dark area, so the layout around it does not shift when a later build fills it.
void site_picture_frame(UiBuilder parent, CommunityView& view, const Assets<Image>& images, std::uint8_t site,
                        float width, float height) {
    const UiBuilder frame = parent.node({.width = width,
                                         .height = height,
                                         .shrink = 0,
                                         .radius = 4,
                                         .overflow = Overflow::Clip,
                                         .fill = palette::ink.with_alpha(0.5f),
                                         .pick = Pick::Ignore});
    const std::optional<Handle<Image>> picture = site_shot(view, site);
    // Two things can be missing: the handle, or the image behind it. `loaded` is null in both
    // cases, so past the return `picture` holds a value. The loaded image is needed because the
    // crop depends on its pixel size.
    const Image* loaded = picture ? images.get(*picture) : nullptr;
    if (!loaded) return;
    frame.node({.width = width, .height = height, .pick = Pick::Ignore})
        .with(ImageNode{.image = *picture, .source = site_picture_band(Vec2(loaded->size()), Vec2(width, height))});
}

// Used by the card and by the panel, so both show the same name without its tag.
std::string shown_author(const TrackCard& card) {
    return std::string(without_tag(card.author));
}

// Has three faces. While typing, it shows the search with a cursor, so "lake" reads "lake|" and an
// empty search reads "|". Otherwise it shows the search, or a grey hint if that is empty.
void search_field(UiBuilder row, const CommunityView& view, const BrowserOptions& options) {
    const Color rest = palette::ink.with_alpha(0.85f);
    const UiBuilder field = row.node({.width = 250,
                                      .height = 34,
                                      .align = Align::Center,
                                      .padding = {0, 14},
                                      .border = 1,
                                      .radius = 6,
                                      .overflow = Overflow::Clip,
                                      .fill = rest,
                                      .border_color = palette::cyan.with_alpha(options.typing ? 1.0f : 0.34f),
                                      .outline = hover_outline});
    // `Tip` needs `Hover` beside it, or the tooltip never appears.
    field.with(options.action_for(CommunityAction::Search), OwnGround{rest, palette::indigo},
               Tip{translate("editor-com-search-tip")}, Hover{});
    const bool hint = !options.typing && view.search.empty();
    std::string shown = options.typing ? view.search + "|" : hint ? translate("editor-search-empty") : view.search;
    // The marker lets the owner find this text and update it while the player types, without
    // building the browser again.
    field.text(std::move(shown), running(14, hint ? palette::grey_blue : palette::off_white)).with(SearchText{});
}

void filter_row(UiBuilder parent, const CommunityView& view, const BrowserOptions& options) {
    const UiBuilder row = browser_row(parent, 8);
    search_field(row, view, options);
    // The position in this array is the number that the sort action carries and that `view.sort`
    // is compared with, so a new order here changes what each chip asks for.
    const auto sorts = std::to_array<std::string_view>({"work-sort-popular", "work-sort-new", "work-sort-most-played"});
    for (std::size_t sort = 0; sort < sorts.size(); ++sort)
        browser_chip(row, translate(sorts[sort]), options.action_for({CommunityAction::Sort, static_cast<int>(sort)}),
                     view.sort == sort);
    // An empty spacer that sets the places apart from the sorts: with the row's gap on both sides,
    // 8 + 14 + 8 = 30 pixels.
    row.node({.width = 14, .pick = Pick::Ignore});
    // The site action counts from 1 and uses 0 for all places, while `view.site` holds the plain
    // site number or `all_places`. The chip of site 0 therefore sends 1, and whoever handles the
    // action has to take the 1 off again.
    browser_chip(row, translate("editor-all-places"), options.action_for({CommunityAction::Site, 0}),
                 view.site == all_places);
    for (std::size_t site = 0; site < course::race_site_count; ++site)
        browser_chip(row, shown_site_name(static_cast<std::uint8_t>(site)),
                     options.action_for({CommunityAction::Site, static_cast<int>(site + 1)}), view.site == site);
}

// `index` must lie within `view.list.cards`. The open action carries this index and not the
// track's id, so it is only meaningful for the list that the card was built from.
void track_card(UiBuilder list, CommunityView& view, const Assets<Image>& images, const BrowserOptions& options,
                std::size_t index, float width) {
    const TrackCard& card = view.list.cards[index];
    // Compared by id, so the mark follows the opened track even if it moves to another position in
    // the list.
    const bool selected = view.detail && view.detail->card.id == card.id;
    const Color rest = palette::ink.with_alpha(selected ? 0.95f : 0.6f);
    const UiBuilder box = list.row({.width = width,
                                    .height = card_height,
                                    .align = Align::Center,
                                    .gap = 12,
                                    .padding = 7,
                                    .border = selected ? 2.0f : 1.0f,
                                    .radius = 8,
                                    .fill = rest,
                                    .border_color = palette::cyan.with_alpha(selected ? 1.0f : 0.34f),
                                    .outline = hover_outline});
    box.with(options.action_for({CommunityAction::Open, static_cast<int>(index)}), OwnGround{rest, palette::indigo});
    site_picture_frame(box, view, images, card.site, 140, 84);
    // Takes the room that the picture leaves and clips, so a long title is cut off at the card's
    // edge.
    const UiBuilder texts = box.column({.grow = 1, .gap = 3, .overflow = Overflow::Clip, .pick = Pick::Ignore});
    texts.text(card.title, heading(18));
    texts.text(translate("editor-by", {{"author", shown_author(card)}, {"site", shown_site_name(card.site)}}),
               running(12, palette::grey_blue));
    texts.text(translate("editor-likes-plays", {{"likes", card.likes}, {"plays", card.plays}}),
               running(12, palette::key_text));
    texts.text(translate("editor-card-size", {{"pieces", card.pieces},
                                              {"length", std::lround(card.length)},
                                              {"hardness", hardness_text(card.difficulty)}}),
               running(12, palette::key_text));
}

// Fills the left side with either cards or one notice, depending on the list's state.
void list_column(UiBuilder content, CommunityView& view, const Assets<Image>& images, const BrowserOptions& options) {
    const float width = options.width - detail_width - content_gap;
    const UiBuilder list = content.row({.width = width,
                                        .shrink = 0,
                                        .wrap = true,
                                        .align = Align::Start,
                                        .align_lines = Justify::Start,
                                        .gap = {10, 12},
                                        .pick = Pick::Ignore});
    switch (view.list.state) {
    // A list that has not been asked for yet looks the same as one on its way.
    case TrackList::Idle:
    case TrackList::Loading: browser_notice(list, translate("editor-loading"), translate("editor-one-moment")); break;
    case TrackList::Cards:
        if (view.list.cards.empty()) {
            // Decides who is to blame for an empty list: with a search or a place set, the text
            // says that nothing matched; without either, there are no tracks at all and the
            // owner's own text invites the first one.
            const bool filtered = !view.search.empty() || view.site != all_places;
            browser_notice(list, translate("editor-no-tracks"),
                           filtered ? translate("editor-nothing-found") : options.be_first);
            break;
        }
        // Two cards and their gap have to fit on one line. For 886 pixels each gets (886 - 12) / 2
        // = 437, which fills it exactly. For 885 the half is 436.5; rounding up would need 886 and
        // push the second card onto the next line, so it is rounded down to 436.
        for (std::size_t index = 0; index < view.list.cards.size() && index < cards_per_page; ++index)
            track_card(list, view, images, options, index, std::floor((width - card_gap) / 2.0f));
        break;
    case TrackList::Message: {
        const UiBuilder notice = browser_notice(list, translate("editor-unavailable"), view.list.message);
        // Returns early so that the notice does not end in an empty row with a gap above it.
        if (options.extras.empty()) break;
        const UiBuilder extras = browser_row(notice, 8);
        for (const auto& [label, action] : options.extras)
            button(extras, label, action, {.width = 240, .height = 40, .font_size = 14});
        break;
    }
    }
}

// Numbers the times by their position and does not sort them, so `card.best` has to arrive with
// the fastest first. Times after the first five are left out.
void best_time_rows(UiBuilder panel, const TrackCard& card) {
    caption(panel, translate("editor-best-times"));
    if (card.best.empty()) {
        panel.text(translate("editor-no-times"), running(13, palette::grey_blue));
        return;
    }
    for (std::size_t rank = 0; rank < card.best.size() && rank < best_rows; ++rank) {
        const Color color = rank == 0 ? palette::off_white : palette::key_text;
        const UiBuilder row = panel.row({.width = 100_pct, .align = Align::Center, .gap = 8, .pick = Pick::Ignore});
        // The fixed width lines the names up whatever the rank.
        row.text(fmt::format("{}.", rank + 1), running(13, palette::grey_blue), {.width = 22, .shrink = 0});
        row.text(card.best[rank].player, running(13, color));
        row.text(race_time_text(card.best[rank].seconds), running(13, color));
    }
}

// Reads `view.detail` unchecked, so it may only be called with a track open; `detail_panel`
// returns before this point otherwise.
void detail_buttons(UiBuilder panel, const CommunityView& view, const TrackCard& card, const BrowserOptions& options) {
    // The server has refused the track: playing, taking, liking or reporting it could only be refused again.
    if (view.detail->gone) return;
    // Two buttons and a gap take 178 + 8 + 178 = 364 of the 370 pixels inside the panel, so wider
    // ones would wrap.
    const ButtonLook look{.width = 178, .height = 46, .font_size = 14};
    const UiBuilder column = panel.column({.gap = 8, .pick = Pick::Ignore});
    const UiBuilder first = browser_row(column, 8);
    button(first, options.play_label, options.action_for(CommunityAction::Play),
           {.primary = true, .width = 178, .height = 46, .font_size = 14})
        .with(Primary{});
    button(first, translate("editor-import"), options.action_for(CommunityAction::Import), look)
        .with(Tip{translate("editor-import-tip")}, Hover{});
    // A guest can still play and import; liking, reporting and withdrawing are left out.
    if (view.guest) return;
    const UiBuilder second = browser_row(column, 8);
    // Only the label tells the two states apart. The action is the same, so its handler decides
    // between liking and taking the like back.
    button(second, translate(card.liked ? "editor-liked" : "editor-like"), options.action_for(CommunityAction::Like),
           look);
    if (card.own) {
        button(second, translate("editor-withdraw"), options.action_for(CommunityAction::Withdraw), look);
    } else {
        // Reporting takes two presses with the same action. The view remembers the id of the armed
        // track, so the question appears for that track and not for another one opened afterwards.
        const bool armed = view.report_armed == card.id;
        button(second, translate(armed ? "editor-report-sure" : "editor-report"),
               options.action_for(CommunityAction::Report), look);
    }
}

void detail_panel(UiBuilder content, CommunityView& view, const Assets<Image>& images, const BrowserOptions& options) {
    const UiBuilder panel = content.column({.width = detail_width,
                                            .shrink = 0,
                                            .gap = 10,
                                            .padding = 14,
                                            .border = 1,
                                            .radius = 8,
                                            .fill = palette::ink.with_alpha(0.8f),
                                            .border_color = palette::border});
    if (!view.detail) {
        caption(panel, translate("community-detail"));
        panel.text(translate("community-pick-one"), running(15, palette::key_text));
        return;
    }
    // A copy, so the texts below do not depend on what the picture lookup does to the view.
    const TrackCard card = view.detail->card;
    // 370 is the panel's 400 less 14 of padding and 1 of border on each side.
    site_picture_frame(panel, view, images, card.site, 370, 160);
    const ButtonLook close_look{.width = 36, .height = 36, .font_size = 20};
    // Starts from the button's normal style, because the style attached below has to be complete:
    // with the position alone, the size and look would be lost. Being absolute, the button takes
    // no room in the column and lies over the picture's corner.
    Style close_style = button_style(close_look);
    close_style.absolute = true;
    close_style.top = 22;
    close_style.right = 22;
    button(panel, "×", options.action_for(CommunityAction::Close), close_look).with(std::move(close_style));
    panel.text(card.title, heading(24));
    const std::string facts = fmt::format(
        "{}\n{}\n{}", translate("editor-by", {{"author", shown_author(card)}, {"site", shown_site_name(card.site)}}),
        translate("editor-detail-size", {{"pieces", card.pieces},
                                         {"points", card.points},
                                         {"length", std::lround(card.length)},
                                         {"height", std::lround(card.height)}}),
        translate("editor-detail-rating",
                  {{"hardness", hardness_text(card.difficulty)}, {"likes", card.likes}, {"plays", card.plays}}));
    panel.text(facts, running(14, palette::key_text));
    // A loaded level comes first: if the track is refused after loading, its times stay on show
    // and only the buttons disappear.
    if (view.detail->level) {
        best_time_rows(panel, card);
    } else if (view.detail->gone) {
        panel.text(translate("server-track-gone"), running(13, palette::grey_blue));
    } else {
        panel.text(translate("editor-track-loading"), running(13, palette::grey_blue));
    }
    detail_buttons(panel, view, card, options);
}

// `view.page` counts from 0 and the label from 1. The way back does not depend on the list's
// state, so a player can leave a page that failed to load; the way forward needs a shown list that
// reports more.
void pager_row(UiBuilder parent, const CommunityView& view, const BrowserOptions& options) {
    const UiBuilder row = browser_row(parent, 10);
    const ButtonLook arrow{.width = 44, .height = 40, .font_size = 14};
    if (view.page > 0) button(row, "‹", options.action_for({CommunityAction::Page, -1}), arrow);
    row.text(translate("editor-page", {{"n", view.page + 1}}), running(13, palette::grey_blue));
    if (view.list.state == TrackList::Cards && view.list.more)
        button(row, "›", options.action_for({CommunityAction::Page, 1}), arrow);
}

} // namespace

// Keeps the whole of one side and cuts the other to the frame's shape. Heights must be above zero,
// as both are divided by. If the shapes are equal, the lower branch keeps the whole picture.
Rect site_picture_band(Vec2 picture, Vec2 frame) {
    const float frame_aspect = frame.x / frame.y;
    if (frame_aspect < picture.x / picture.y) {
        const float band = picture.y * frame_aspect;
        return Rect::from_size({(picture.x - band) / 2.0f, 0.0f}, {band, picture.y});
    }
    // Tall means taller than the frame, not upright: a 1024 × 512 picture in a 370 × 160 frame
    // also comes here. It keeps 1024 / 2.3125 = 442.8 rows and starts 0.35 × 69.2 = 24.2 down.
    const float band = picture.x / frame_aspect;
    return Rect::from_size({0.0f, tall_band_top * (picture.y - band)}, {picture.x, band});
}

// Values outside 1 to 5 take the nearest end, so 0 reads as 1 and 9 as 5, and the key built here
// is always one of five.
std::string hardness_text(std::uint8_t difficulty) {
    const int level = std::clamp<int>(difficulty, 1, 5);
    return translate(fmt::format("editor-hard-{}", level));
}

// The order of the calls is the order on screen. `options.action_for` must hold a function, since
// the search field calls it in every build and an empty `std::function` throws.
void track_browser_ui(UiBuilder parent, CommunityView& view, const Assets<Image>& images,
                      const BrowserOptions& options) {
    filter_row(parent, view, options);
    const UiBuilder content = parent.row({.height = content_height, .gap = content_gap, .pick = Pick::Ignore});
    list_column(content, view, images, options);
    detail_panel(content, view, images, options);
    pager_row(parent, view, options);
}

} // namespace halvoria::editor
