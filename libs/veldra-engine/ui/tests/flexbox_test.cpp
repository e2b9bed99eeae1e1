/*
 * Checks the flexbox layout against expected positions and sizes kept in a text table. Each table
 * line with a bar describes one box: declarations before the bar, numbers after it, and
 * indentation for nesting. `Cases` parses the table into one tree, lays out its roots and compares
 * the results. One test does this once; the other first swaps every style out and back to show
 * that nothing of it lingers.
 */
#include "veldra-engine/ui/flexbox.hpp"

#include "veldra-base/text.hpp"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <numeric>
#include <sstream>

namespace veldra::flex {
namespace {

constexpr std::string_view browser_cases =
#include "veldra-engine/ui/tests/flexbox_cases.inc"
    ;

const glm::vec2 viewport{800, 600};

/// Pieces 10 high that wrap like the words of a text.
struct Words final : Content {
    std::vector<float> widths;

    // Needs at least one width: the maximum of an empty range is undefined.
    float narrowest() const override { return std::ranges::max(widths); }
    float widest() const override { return std::accumulate(widths.begin(), widths.end(), 0.0f); }
    std::optional<float> baseline() const override { return 10.0f; }
    float height_at(float width) const override {
        float height = 10, used = 0;
        for (const float word : widths) {
            // The first word on a line stays even if it is too wide. Widths 30, 40 and 50 at 75
            // make two lines, as 70 fits and 120 does not, so the height is 20. The 0.02 absorbs
            // rounding in the sums.
            if (used > 0 && used + word > width + 0.02f) height += 10, used = 0;
            used += word;
        }
        return height;
    }
};

Length parse_length(std::string_view text) {
    if (text == "auto") return automatic;
    // `stof` stops at the percent sign, and throws where the text does not begin with a number.
    const float number = std::stof(std::string(text));
    return text.ends_with('%') ? percent(number) : number;
}

Edges parse_edges(std::string_view text) {
    const auto parts = split(text, ',');
    // Sides beyond the values given start over from the first: 4,8 becomes 4, 8, 4, 8, and a lone
    // value serves all four.
    const auto side = [&](std::size_t index) { return parse_length(parts[index % parts.size()]); };
    return {side(0), side(1), side(2), side(3)};
}

template <class T>
using Names = std::map<std::string_view, T>;

// Looks the name up in the tables and writes through the pointer found there, or picks a keyword's
// value. A name or keyword that is not listed makes `at` throw, so a misspelt case cannot pass
// unnoticed.
void apply(BoxStyle& s, std::string_view name, std::string_view value) {
    const Names<Length*> lengths{{"left", &s.left},           {"top", &s.top},
                                 {"right", &s.right},         {"bottom", &s.bottom},
                                 {"width", &s.width},         {"height", &s.height},
                                 {"min-width", &s.min_width}, {"min-height", &s.min_height},
                                 {"max-width", &s.max_width}, {"max-height", &s.max_height},
                                 {"flex-basis", &s.basis}};
    const Names<float*> numbers{{"flex-grow", &s.grow}, {"flex-shrink", &s.shrink}, {"aspect-ratio", &s.aspect_ratio}};
    const Names<Edges*> edges{{"margin", &s.margin}, {"padding", &s.padding}, {"border-width", &s.border}};
    // Any value but `none` turns these on.
    const Names<bool*> switches{
        {"display", &s.display}, {"position", &s.absolute}, {"flex-wrap", &s.wrap}, {"overflow", &s.scrolls}};
    static const Names<Align> aligns{{"flex-start", Align::Start},
                                     {"center", Align::Center},
                                     {"flex-end", Align::End},
                                     {"baseline", Align::Baseline}};
    static const Names<Justify> spreads{{"center", Justify::Center},
                                        {"flex-end", Justify::End},
                                        {"space-between", Justify::SpaceBetween},
                                        {"space-around", Justify::SpaceAround},
                                        {"space-evenly", Justify::SpaceEvenly}};
    static const Names<FlexDirection> directions{{"column", FlexDirection::Column},
                                                 {"row-reverse", FlexDirection::RowReverse},
                                                 {"column-reverse", FlexDirection::ColumnReverse}};

    if (lengths.contains(name))
        *lengths.at(name) = parse_length(value);
    else if (numbers.contains(name))
        *numbers.at(name) = parse_length(value).value;
    else if (edges.contains(name))
        *edges.at(name) = parse_edges(value);
    else if (name == "gap")
        s.gap = {parse_edges(value).top.value, parse_edges(value).right.value};
    else if (name == "align-items")
        s.align = aligns.at(value);
    else if (name == "align-self")
        s.align_self = aligns.at(value);
    else if (name == "justify-content")
        s.justify = spreads.at(value);
    else if (name == "align-content")
        s.align_lines = spreads.at(value);
    else if (name == "flex-direction")
        s.direction = directions.at(value);
    else
        *switches.at(name) = value != "none";
}

/// All the cases, as the roots of one tree.
struct Cases {
    struct Box {
        std::string_view title;
        std::string_view line;
        BoxId parent;
        const Content* content;
    };

    Cases() {
        std::string_view title;
        std::vector<BoxId> path{no_box};
        for (const std::string_view line : split_lines(browser_cases)) {
            if (line.starts_with('#')) title = line;
            if (!line.contains('|')) continue;
            // Two spaces of indent are one level: at indent 2 the path is cut to `no_box` and the
            // root, which becomes the parent. A line may go just one level deeper than the box
            // before it, or `resize` would fill the gap with id 0.
            path.resize(line.find_first_not_of(' ') / 2 + 1);
            path.push_back(add(title, line, path.back()));
        }
    }

    BoxId add(std::string_view title, std::string_view line, BoxId parent) {
        BoxStyle style;
        Words* content = nullptr;
        for (const std::string_view declaration : split_white_space(split_once(line, '|')->first)) {
            const auto [name, value] = *split_once(declaration, ':');
            if (name != "words") {
                apply(style, name, value);
                continue;
            }
            // The tree and the box are handed this address; a deque keeps its elements in place as
            // more are added at the end.
            content = &texts.emplace_back();
            for (const auto width : split(value, ','))
                content->widths.push_back(parse_length(width).value);
        }
        // Boxes and tree must grow together, since an index in `boxes` also serves as the box's id
        // in the tree.
        boxes.push_back({title, line, parent, content});
        return tree.add(parent, style, content);
    }

    void lay_out() {
        for (BoxId id = 0; id < boxes.size(); ++id) {
            if (boxes[id].parent == no_box) tree.lay_out(id, viewport);
        }
    }

    void expect_browser_numbers() const {
        for (BoxId id = 0; id < boxes.size(); ++id) {
            std::istringstream numbers{std::string(split_once(boxes[id].line, '|')->second)};
            glm::vec4 expected;
            // A box without four readable numbers is laid out but not checked.
            if (!(numbers >> expected.x >> expected.y >> expected.z >> expected.w)) continue;
            glm::vec2 position{0.0f};
            // Placements are relative to the parent and the expected numbers are not, so positions
            // are added up to the root: 10 in a parent at 20 is 30.
            for (BoxId up = id; up != no_box; up = boxes[up].parent)
                position += tree.placement(up).position;
            const glm::vec4 got{position, tree.placement(id).size};
            EXPECT_TRUE(all(lessThanEqual(abs(got - expected), glm::vec4(0.5f))))
                << boxes[id].title << ": " << boxes[id].line << ", not " << got.x << ' ' << got.y << ' ' << got.z << ' '
                << got.w;
        }
    }

    Tree tree;
    std::deque<Words> texts;
    std::vector<Box> boxes;
};

TEST(Flexbox, AgreesWithChromium) {
    Cases cases;
    // A table that parsed to little or nothing would otherwise pass without checking much.
    ASSERT_GT(cases.boxes.size(), 100u);
    cases.lay_out();
    cases.expect_browser_numbers();
}

// Restyles one box at a time, content included, and lays everything out before putting it back.
// Anything remembered from the passing style would then upset the final numbers.
TEST(Flexbox, RemembersNothingOfAStyleThatWasReplaced) {
    Cases cases;
    for (BoxId id = 0; id < cases.boxes.size(); ++id) {
        // This has to be a copy, as the next line replaces the style in the tree.
        const BoxStyle original = cases.tree.style(id);
        cases.tree.replace(id, {.width = 333, .height = 77, .padding = 9}, nullptr);
        cases.lay_out();
        cases.tree.replace(id, original, cases.boxes[id].content);
    }
    // The last box was put back after the loop's last layout, so one more is due.
    cases.lay_out();
    cases.expect_browser_numbers();
}

} // namespace
} // namespace veldra::flex
