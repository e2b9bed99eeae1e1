/*
 * Lays out a tree of boxes by the flexbox rules. Sizes are asked for from the bottom up by
 * content_width and content_height, which remember answers in the box's memory. Final sizes are
 * handed down by arrange, which runs a Flow over the children in the flow and calls place_absolute
 * for the absolute ones. A Flow gathers its children into lines when built, then serves one call
 * of height or place. Measuring may itself arrange children, so placements are final only once
 * lay_out or place_again returns.
 */
#include "veldra-engine/ui/flexbox.hpp"

#include <boost/container/small_vector.hpp>
#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ranges>
#include <span>

namespace veldra::flex {
namespace {

constexpr int horizontal = 0;
constexpr int vertical = 1;

/// A size that is not known. It spreads through arithmetic, as "indefinite" does in CSS.
constexpr float unknown = std::numeric_limits<float>::quiet_NaN();
constexpr float unbounded = std::numeric_limits<float>::infinity();

/// Pixels by which sums may be off before a line counts as overfull.
constexpr float tolerance = 0.01f;

// NaN compares unequal even to itself, so `size == unknown` would be false for an unknown size
// too.
bool known(float size) {
    return !std::isnan(size);
}

float known_or(float size, float otherwise) {
    return known(size) ? size : otherwise;
}

// A percentage of an unknown whole comes out unknown, just like Auto, so callers treat the two
// alike unless they ask for is_auto.
float resolve(Length length, float whole) {
    switch (length.unit) {
    case Length::Unit::Pixels: return length.value;
    case Length::Unit::Percent: return length.value * whole / 100.0f;
    case Length::Unit::Auto: break;
    }
    return unknown;
}

/// Percentages of margins and padding are of the parent's width on all four sides.
Sides resolve(const Edges& edges, float parent_width) {
    // Automatic margins count as zero here. Their share of the spare room is added later, by
    // fill_auto_margins, offset_across or place_absolute.
    const auto side = [&](Length length) { return known_or(resolve(length, parent_width), 0.0f); };
    return {{side(edges.left), side(edges.top)}, {side(edges.right), side(edges.bottom)}};
}

// Both sides together on each axis: x is what border and padding take from the width, y what they
// take from the height.
glm::vec2 frame_of(const BoxStyle& style, float parent_width) {
    return resolve(style.border, parent_width).sum() + resolve(style.padding, parent_width).sum();
}

Length size_on(const BoxStyle& style, int axis) {
    return axis == horizontal ? style.width : style.height;
}

Length minimum_on(const BoxStyle& style, int axis) {
    return axis == horizontal ? style.min_width : style.min_height;
}

bool auto_margin_before(const BoxStyle& style, int axis) {
    return (axis == horizontal ? style.margin.left : style.margin.top).is_auto();
}

bool auto_margin_after(const BoxStyle& style, int axis) {
    return (axis == horizontal ? style.margin.right : style.margin.bottom).is_auto();
}

int main_axis(const BoxStyle& style) {
    const bool row = style.direction == FlexDirection::Row || style.direction == FlexDirection::RowReverse;
    return row ? horizontal : vertical;
}

bool is_reversed(const BoxStyle& style) {
    return style.direction == FlexDirection::RowReverse || style.direction == FlexDirection::ColumnReverse;
}

bool in_flow(const BoxStyle& style) {
    return style.display && !style.absolute;
}

Align alignment(const BoxStyle& child, const BoxStyle& parent) {
    const Align chosen = child.align_self == Align::Auto ? parent.align : child.align_self;
    return chosen == Align::Auto ? Align::Stretch : chosen;
}

/// The share of the spare room that lies before a box that is aligned alone.
float share_before(Align align) {
    // Stretch and Baseline count as Start here; offset_across treats the baseline on its own.
    return align == Align::Center ? 0.5f : align == Align::End ? 1.0f : 0.0f;
}

/// The bounds of a size on one axis. The lower one wins, and is never less than border and padding.
struct Limits {
    float lower = 0.0f;
    float upper = unbounded;

    // With lower 50 and upper 30 the result is 50. An unknown size stays unknown, because
    // comparisons with it are false and min and max then return their first argument;
    // place_absolute counts on that.
    float clamp(float size) const { return std::max(std::min(size, upper), lower); }
};

// The limits are of the border box, hence the frame as the least lower bound. A percentage of an
// unknown whole limits nothing: the minimum falls back to zero and the maximum to unbounded.
Limits limits_on(const BoxStyle& style, int axis, float whole, float frame) {
    return {std::max(known_or(resolve(minimum_on(style, axis), whole), 0.0f), frame),
            known_or(resolve(axis == horizontal ? style.max_width : style.max_height, whole), unbounded)};
}

struct Spacing {
    float before = 0.0f;
    float between = 0.0f;
};

// With 60 spare pixels and 3 boxes, SpaceBetween puts 30 between them, SpaceAround 10 before and
// 20 between, and SpaceEvenly 15 in both places. `boxes` must not be zero. Center and End take a
// negative spare as it is, so an overfull line sticks out at both ends or at the start, while the
// shared kinds then fall back to the start.
Spacing distribute(Justify justify, float spare, std::size_t boxes) {
    const auto count = static_cast<float>(boxes);
    const float shared = std::max(spare, 0.0f);
    switch (justify) {
    case Justify::Center: return {spare / 2.0f, 0.0f};
    case Justify::End: return {spare, 0.0f};
    case Justify::SpaceBetween: return {0.0f, boxes > 1 ? shared / (count - 1.0f) : 0.0f};
    case Justify::SpaceAround: return {shared / count / 2.0f, shared / count};
    case Justify::SpaceEvenly: return {shared / (count + 1.0f), shared / (count + 1.0f)};
    case Justify::Start:
    case Justify::Stretch: break;
    }
    return {};
}

/// The share of the spare room before an absolute box without insets: it sits where a lone child would.
float static_share(const BoxStyle& child, const BoxStyle& parent, int axis) {
    if (axis != main_axis(parent)) return share_before(alignment(child, parent));
    // One spare pixel and one box turn the distance before the box into a share: 0.5 for Center,
    // SpaceAround and SpaceEvenly, 1 for End, otherwise 0.
    const float share = distribute(parent.justify, 1.0f, 1).before;
    return is_reversed(parent) ? 1.0f - share : share;
}

/// How far insets push a box that stays in the flow.
glm::vec2 relative_shift(const BoxStyle& style, glm::vec2 whole) {
    // Left wins over right and top over bottom. A percentage of an unknown height shifts nothing.
    return {known_or(resolve(style.left, whole.x), known_or(-resolve(style.right, whole.x), 0.0f)),
            known_or(resolve(style.top, whole.y), known_or(-resolve(style.bottom, whole.y), 0.0f))};
}

} // namespace

/// A child in the flow while its parent is being laid out.
struct Tree::Item {
    Box* box = nullptr;
    Sides margin;
    glm::vec2 frame{0.0f};     ///< Border and padding.
    glm::vec2 specified{0.0f}; ///< Width and height as the style gives them, or unknown.
    // The border box. The main size is set by add_item and changed by flexing; in a row the height
    // may stay unknown until measure_thickness.
    glm::vec2 size{unknown};
    std::array<Limits, 2> limits;
    Align align = Align::Stretch;
    float base = 0.0f;      ///< The main size before growing or shrinking.
    float violation = 0.0f; ///< How far the limits moved the main size in the latest round.
    float ascent = 0.0f;    ///< From the top of the margin to the baseline, when aligned by it.
    // The cross size is automatic and follows the line, so place_line sets it again once the
    // line's thickness is final.
    bool stretches = false;
    // The main size is settled, and share_out leaves it alone.
    bool frozen = false;
    // The base came from the style and not from the content, which lets a column's child count as
    // having a definite height.
    bool definite_base = false;

    float outer(int axis) const { return size[axis] + margin.sum()[axis]; }
};

struct Tree::Line {
    // A view into the flow's items_, which therefore must not grow once the lines are broken.
    std::span<Item> items;
    float thickness = 0.0f;
    float ascent = 0.0f;
};

/// One run of the flex algorithm over the children of a box.
class Tree::Flow {
public:
    /// `inner` is the content box, whose height may be unknown; percentages only see a definite height.
    Flow(Tree& tree, Box& box, glm::vec2 inner, bool definite_height)
        : tree_(tree),
          style_(box.style),
          main_(main_axis(box.style)),
          cross_(1 - main_),
          inner_(inner),
          whole_(inner.x, definite_height ? inner.y : unknown),
          gap_(style_.gap.columns, style_.gap.rows) {
        // Building an item already measures the child, and through it the child's own subtree.
        for (BoxId id = box.first_child; id != no_box; id = tree.boxes_[id].next_sibling) {
            if (in_flow(tree.boxes_[id].style)) add_item(tree.boxes_[id]);
        }
        // Only now, as the lines hold views into items_.
        break_lines();
    }

    /// The height that the children need.
    float height() {
        // In a row the widths must be flexed first, since the heights depend on them. In a column
        // there is no height yet to flex towards, so the children keep their clamped base sizes
        // and the longest line decides.
        if (main_ == horizontal) {
            size_lines();
            return total_thickness();
        }
        float longest = 0.0f;
        for (const Line& line : lines_)
            longest = std::max(longest, length_of(line));
        return longest;
    }

    /// Gives every child its final size and place in a content box that starts at `origin`.
    void place(glm::vec2 origin) {
        size_lines();
        Spacing spacing;
        if (!style_.wrap) {
            // A single line is as thick as the content box even when its children are thicker;
            // they then overflow.
            lines_.front().thickness = inner_[cross_];
        } else if (const float spare = inner_[cross_] - total_thickness(); style_.align_lines != Justify::Stretch) {
            // Lines are spread like boxes along a line. Otherwise they only ever grow: with 100
            // pixels, no gap and lines of 20 and 30, each gains 25.
            spacing = distribute(style_.align_lines, spare, lines_.size());
        } else if (spare > 0.0f) {
            for (Line& line : lines_)
                line.thickness += spare / static_cast<float>(lines_.size());
        }
        origin[cross_] += spacing.before;
        for (const Line& line : lines_) {
            place_line(line, origin);
            origin[cross_] += line.thickness + gap_[cross_] + spacing.between;
        }
    }

    /// The first baseline, once the children are placed.
    float baseline() const {
        const std::span<Item> first = lines_.front().items;
        // Where no child of the first line is aligned by its baseline, its first child stands in.
        // In a column that is the rule, as add_item turns Baseline into Start there.
        const auto aligned = std::ranges::find(first, Align::Baseline, &Item::align);
        const Box& box = *(aligned != first.end() ? *aligned : first.front()).box;
        return box.placement.position.y + box.baseline;
    }

    /// The far corner of the children's margin boxes, once they are placed.
    glm::vec2 reach() const {
        glm::vec2 corner{0.0f};
        for (const Item& item : items_) {
            // Positions count from the corner of the parent's border box, so this corner includes
            // the border and padding before the content.
            corner = glm::max(corner, item.box->placement.position + item.size + item.margin.after);
        }
        return corner;
    }

private:
    void add_item(Box& box) {
        const BoxStyle& style = box.style;
        Item& item = items_.emplace_back();
        item.box = &box;
        item.margin = resolve(style.margin, whole_.x);
        item.frame = frame_of(style, whole_.x);
        for (const int axis : {horizontal, vertical}) {
            item.specified[axis] = resolve(size_on(style, axis), whole_[axis]);
            item.limits[axis] = limits_on(style, axis, whole_[axis], item.frame[axis]);
        }

        // An automatic margin across the line takes the spare room itself, so such a child is
        // neither stretched nor aligned.
        const bool floats = auto_margin_before(style, cross_) || auto_margin_after(style, cross_);
        item.align = alignment(style, style_);
        if (floats || (item.align == Align::Baseline && main_ == vertical)) item.align = Align::Start;
        // Asks whether the style says auto, not whether the size is known: a percentage of an
        // unknown height does not stretch.
        item.stretches = item.align == Align::Stretch && size_on(style, cross_).is_auto();
        // Must come before any main_content_size, which reads the cross size: a column's heights
        // follow from the width, and a ratio may need the height.
        item.size[cross_] = early_cross_size(item);

        const float basis = resolve(style.basis, whole_[main_]);
        // A basis in percent of an unknown size stays unknown and falls through to the content
        // size, not to the width or height of the style.
        const float given = style.basis.is_auto() ? item.specified[main_] : basis;
        item.definite_base = known(given);
        item.base = std::max(known(given) ? given : main_content_size(item, Fit::Widest), item.frame[main_]);
        // Any other base is at least the automatic minimum already, which is then only needed for shrinking.
        if (!style.basis.is_auto() || style.aspect_ratio > 0.0f) apply_automatic_minimum(item);
        // The base itself stays unclamped. Lines are broken by the clamped size, but flexing
        // starts from the base, and flex compares the two.
        item.size[main_] = item.limits[main_].clamp(item.base);
    }

    /// The cross size as far as it can be told before flexing: always in a column, where heights depend on it.
    float early_cross_size(const Item& item) {
        const Limits& limits = item.limits[cross_];
        if (known(item.specified[cross_])) return limits.clamp(item.specified[cross_]);
        const float room = whole_[cross_] - item.margin.sum()[cross_];
        // The only line fills the content box, so its thickness is known in advance.
        if (item.stretches && !style_.wrap && known(room)) return limits.clamp(room);
        // In a row the height waits for measure_thickness, after flexing has fixed the width.
        if (cross_ == vertical) return unknown;
        const float ratio = item.box->style.aspect_ratio;
        if (ratio > 0.0f && known(item.specified.y)) {
            // The height is clamped before the ratio applies: a height of 100 held to a maximum of
            // 80 at ratio 2 gives a width of 160.
            return limits.clamp(item.limits[vertical].clamp(item.specified.y) * ratio);
        }
        return limits.clamp(tree_.fitted_width(*item.box, room, item.frame.x));
    }

    float main_content_size(const Item& item, Fit fit) {
        if (main_ == vertical) return tree_.natural_height(*item.box, item.size.x, item.frame);
        const float ratio = item.box->style.aspect_ratio;
        if (ratio > 0.0f && known(item.size.y)) return item.size.y * ratio;
        return tree_.content_width(*item.box, fit) + item.frame.x;
    }

    /// Without a minimum of its own, a child does not shrink below its content.
    void apply_automatic_minimum(Item& item) {
        // A box that scrolls may become smaller than its content, and an explicit minimum is in
        // the limits already.
        if (!minimum_on(item.box->style, main_).is_auto() || item.box->style.scrolls) return;
        Limits& limits = item.limits[main_];
        const float content = main_content_size(item, Fit::Narrowest);
        // With content of 120 and a specified 80 the minimum is 80, and a maximum of 60 would make
        // it 60. The limits can only be raised here, so a second call does no harm.
        limits.lower =
            std::max(limits.lower, std::min({content, known_or(item.specified[main_], unbounded), limits.upper}));
    }

    void break_lines() {
        float room = style_.wrap ? inner_[main_] : unbounded;
        // Happens for a column whose height is being measured. The box's own height or maximum
        // height in pixels, less its frame, then decides where to wrap; without either, everything
        // stays on one line.
        if (!known(room)) {
            room = known_or(resolve(style_.height, unknown), known_or(resolve(style_.max_height, unknown), unbounded)) -
                   frame_of(style_, unknown).y;
        }
        const std::span<Item> items(items_.data(), items_.size());
        for (std::size_t first = 0; first < items.size();) {
            // The first child is taken whether it fits or not, so no line is empty and the loop
            // moves on. With room for 100, a gap of 10 and three children of 40, the sums 40, 90
            // and 140 give lines of two and one.
            float used = items[first].outer(main_);
            std::size_t end = first + 1;
            for (; end < items.size(); ++end) {
                used += gap_[main_] + items[end].outer(main_);
                if (used > room + tolerance) break;
            }
            lines_.push_back({.items = items.subspan(first, end - first)});
            first = end;
        }
    }

    float length_of(const Line& line) const {
        // One gap less than there are children: two of 40 with a gap of 10 add up to -10 + 50 + 50
        // = 90.
        float length = -gap_[main_];
        for (const Item& item : line.items)
            length += item.outer(main_) + gap_[main_];
        return length;
    }

    float total_thickness() const {
        float total = -gap_[cross_];
        for (const Line& line : lines_)
            total += line.thickness + gap_[cross_];
        return total;
    }

    void size_lines() {
        for (Line& line : lines_) {
            // Heights depend on the flexed widths, so each line is flexed before it is measured.
            flex(line);
            measure_thickness(line);
        }
    }

    /// Grows or shrinks the children until they fill the line or all have met a limit.
    void flex(const Line& line) {
        const float spare = inner_[main_] - length_of(line);
        // Written as a negation so that an unknown spare returns here as well.
        if (!(std::abs(spare) > tolerance)) return;
        const bool growing = spare > 0.0f;
        for (Item& item : line.items) {
            const float size = item.size[main_];
            // A child that cannot flex this way keeps its clamped size. That includes one whose
            // maximum already cut it below its base while the line grows, or whose minimum raised
            // it while the line shrinks.
            item.frozen = factor(item, growing) <= 0.0f || (growing ? item.base > size : item.base < size);
            if (!item.frozen && !growing) apply_automatic_minimum(item);
        }
        // Taken after the freezing above, because frozen children count with their size and the
        // others with their base.
        const float initial_spare = spare_at_base(line);
        // Each round freezes at least one child.
        for (std::size_t round = 0; round < line.items.size(); ++round) {
            if (!share_out(line, growing, initial_spare)) break;
        }
    }

    static float factor(const Item& item, bool growing) {
        return growing ? item.box->style.grow : item.box->style.shrink;
    }

    /// Larger children give up more when the line shrinks.
    float weight(const Item& item, bool growing) const {
        // Only what lies inside the frame can be given up: with equal factors, contents of 200 and
        // 100 lose two pixels to one. The base is never below the frame, so no weight is negative
        // through it.
        return factor(item, growing) * (growing ? 1.0f : item.base - item.frame[main_]);
    }

    float spare_at_base(const Line& line) const {
        float spare = inner_[main_] - length_of(line);
        for (const Item& item : line.items) {
            // Undoes the clamping and any earlier round, so that each round shares out afresh from
            // the bases.
            if (!item.frozen) spare += item.size[main_] - item.base;
        }
        return spare;
    }

    /// One round of flexing. True when a limit got in the way, so that the rest must be shared out again.
    bool share_out(const Line& line, bool growing, float initial_spare) {
        // The filter is read anew on every walk, so `frozen` must not change until the loops over
        // it are done.
        auto flexible = line.items | std::views::filter([](const Item& item) { return !item.frozen; });
        float factors = 0.0f;
        float weights = 0.0f;
        for (const Item& item : flexible) {
            factors += factor(item, growing);
            weights += weight(item, growing);
        }
        float spare = spare_at_base(line);
        // Factors that sum to less than 1 hand out only that part of the room: a lone child with
        // grow 0.25 and 100 spare pixels gains 25.
        if (factors < 1.0f && std::abs(initial_spare * factors) < std::abs(spare)) spare = initial_spare * factors;

        float violation = 0.0f;
        for (Item& item : flexible) {
            // No weight, as when the shrinking children have no content, would mean dividing by
            // zero; they keep their base.
            const float wanted = item.base + (weights > 0.0f ? spare * weight(item, growing) / weights : 0.0f);
            item.size[main_] = item.limits[main_].clamp(wanted);
            item.violation = item.size[main_] - wanted;
            violation += item.violation;
        }
        // Freezes the children that were clamped in the prevailing direction. With 300 pixels and
        // three children of base 0 and grow 1, one with a maximum of 50, each wants 100; that one
        // is off by -50 and freezes, and the next round gives the others 125. When the violations
        // cancel out, the line is full and the rounds end.
        for (Item& item : line.items)
            item.frozen = item.frozen || item.violation * violation > 0.0f;
        return violation != 0.0f;
    }

    void measure_thickness(Line& line) {
        // Without children aligned by baseline, the sum at the end stays minus infinity and leaves
        // the thickness alone.
        float descent = -unbounded;
        for (Item& item : line.items) {
            if (!known(item.size[cross_])) {
                // Only the height of a row's child can still be unknown, hence `size.y`.
                item.size.y = item.limits[vertical].clamp(tree_.natural_height(*item.box, item.size.x, item.frame));
            }
            line.thickness = std::max(line.thickness, item.outer(cross_));
            if (item.align != Align::Baseline) continue;
            // A baseline is known only once the child is arranged. Such a child does not stretch,
            // so place_line asks for the same arrangement again and arrange returns at once.
            tree_.arrange(*item.box, item.size, has_definite_height(item), whole_.x);
            item.ascent = item.margin.before.y + item.box->baseline;
            line.ascent = std::max(line.ascent, item.ascent);
            descent = std::max(descent, item.outer(vertical) - item.ascent);
        }
        // Aligned baselines can need more than the tallest child: heights of 25 and 30 with
        // ascents of 20 and 12 take 20 + 18 = 38.
        line.thickness = std::max(line.thickness, line.ascent + descent);
    }

    // Tells arrange whether percentage heights inside the child have something to refer to. A
    // height that merely came from the content does not count.
    bool has_definite_height(const Item& item) const {
        if (item.box->style.aspect_ratio > 0.0f) return true;
        return main_ == horizontal ? known(item.specified.y) || item.stretches : known(whole_.y) || item.definite_base;
    }

    void place_line(const Line& line, glm::vec2 origin) {
        float spare = inner_[main_] - length_of(line);
        // Automatic margins come before justification and leave it nothing. In an overfull line
        // they stay zero.
        if (spare > 0.0f && fill_auto_margins(line, spare)) spare = 0.0f;
        const Spacing spacing = distribute(style_.justify, spare, line.items.size());

        float along = spacing.before;
        for (Item& item : line.items) {
            if (item.stretches) {
                // Has to precede arrange, which lays out the inside at this size, and
                // offset_across, which reads it.
                item.size[cross_] = item.limits[cross_].clamp(line.thickness - item.margin.sum()[cross_]);
            }
            glm::vec2 offset{0.0f};
            // Reversed lines are measured from the far end: with 300 pixels, a first child of 100
            // lands at 200. Start thus packs towards that end.
            offset[main_] = is_reversed(style_) ? inner_[main_] - along - item.outer(main_) : along;
            offset[cross_] = offset_across(item, line);
            tree_.arrange(*item.box, item.size, has_definite_height(item), whole_.x);
            // Set after arrange, which leaves the position alone. A relative shift moves only this
            // child, as `along` does not include it.
            item.box->placement.position =
                origin + offset + item.margin.before + relative_shift(item.box->style, whole_);
            along += item.outer(main_) + gap_[main_] + spacing.between;
        }
    }

    /// Hands the spare room to the automatic margins along the line. False when there are none.
    bool fill_auto_margins(const Line& line, float spare) const {
        int count = 0;
        for (const Item& item : line.items) {
            count += auto_margin_before(item.box->style, main_) + auto_margin_after(item.box->style, main_);
        }
        if (count == 0) return false;
        // With 60 spare pixels, one child with an automatic left margin and another with both get
        // 20 for each margin. From then on outer includes them.
        const float each = spare / static_cast<float>(count);
        for (Item& item : line.items) {
            if (auto_margin_before(item.box->style, main_)) item.margin.before[main_] = each;
            if (auto_margin_after(item.box->style, main_)) item.margin.after[main_] = each;
        }
        return true;
    }

    float offset_across(const Item& item, const Line& line) const {
        const float spare = line.thickness - item.outer(cross_);
        if (auto_margin_before(item.box->style, cross_)) {
            // An automatic margin after the box alone needs no case: add_item made such a child
            // Start, which gives an offset of zero.
            return std::max(spare, 0.0f) * (auto_margin_after(item.box->style, cross_) ? 0.5f : 1.0f);
        }
        return item.align == Align::Baseline ? line.ascent - item.ascent : spare * share_before(item.align);
    }

    Tree& tree_;
    const BoxStyle& style_;
    int main_;
    int cross_;
    glm::vec2 inner_;
    glm::vec2 whole_; ///< What the children's percentages are of.
    glm::vec2 gap_;
    boost::container::small_vector<Item, 16> items_;
    boost::container::small_vector<Line, 4> lines_;
};

BoxId Tree::add(BoxId parent, const BoxStyle& style, const Content* content) {
    const auto id = static_cast<BoxId>(boxes_.size());
    Box& box = boxes_.emplace_back();
    box.style = style;
    box.content = content;
    box.parent = parent;
    if (parent != no_box) {
        // Looked up after the new box has been added, so that growth of `boxes_` cannot leave the
        // reference dangling. The parent must be in the tree already.
        Box& above = boxes_[parent];
        (above.last_child == no_box ? above.first_child : boxes_[above.last_child].next_sibling) = id;
        above.last_child = id;
        forget(parent);
    }
    return id;
}

void Tree::replace(BoxId id, const BoxStyle& style, const Content* content) {
    boxes_[id].style = style;
    boxes_[id].content = content;
    forget(id);
}

void Tree::forget(BoxId id) {
    // Ancestors forget too, since their remembered sizes were worked out from this box.
    // Descendants need not: what they remember depends on their own subtree and the width asked
    // about.
    for (; id != no_box; id = boxes_[id].parent)
        boxes_[id].memory = {};
}

void Tree::lay_out(BoxId root, glm::vec2 viewport) {
    Placement screen;
    screen.size = viewport;
    // The root is placed like an absolute child of a box the size of the viewport, without border
    // or padding. When it is not displayed, its old placement stays.
    if (boxes_[root].style.display) place_absolute(boxes_[root], {}, screen);
}

BoxId Tree::replace_within(BoxId id, const BoxStyle& style, const Content* content) {
    Box& box = boxes_[id];
    // A box that leaves its parent's flow changes that flow. An absolute box that shows or hides changes nothing else.
    const bool was_absolute = box.style.absolute;
    box.style = style;
    box.content = content;
    for (BoxId at = id;; at = boxes_[at].parent) {
        Box& current = boxes_[at];
        current.memory = {};
        // Stops at the root or at an absolute box, whose size and place its parent's flow never
        // sees. These are the two cases that place_again can lay out. A box that has only just
        // become absolute does not stop the walk, as its old parent has to close the hole.
        if (current.parent == no_box || (current.style.absolute && (at != id || was_absolute))) return at;
    }
}

void Tree::place_again(BoxId id, glm::vec2 viewport) {
    Box& box = boxes_[id];
    if (!box.style.display) return;
    if (box.parent == no_box) {
        lay_out(id, viewport);
        return;
    }
    const Box& parent = boxes_[box.parent];
    // Uses the parent's placement as it stands, so the parent must have been laid out before.
    place_absolute(box, parent.style, parent.placement);
}

bool Tree::has_flow(const Box& box) const {
    for (BoxId id = box.first_child; id != no_box; id = boxes_[id].next_sibling) {
        // One child in the flow is enough for the box's own content to be left out of its size.
        if (in_flow(boxes_[id].style)) return true;
    }
    return false;
}

float Tree::content_width(Box& box, Fit fit) {
    std::optional<float>& remembered = box.memory.content_width[static_cast<std::size_t>(fit)];
    if (remembered) return *remembered;
    if (!has_flow(box)) {
        if (!box.content) return 0.0f;
        return *(remembered = fit == Fit::Widest ? box.content->widest() : box.content->narrowest());
    }

    const BoxStyle& style = box.style;
    // A wrapping row is narrowest with each child on a line of its own, so its widest child
    // decides: children of 40 and 60 with a gap of 10 give 110 at their widest, but 60 at their
    // narrowest.
    const bool side_by_side = main_axis(style) == horizontal && (fit == Fit::Widest || !style.wrap);
    const float inner_height = resolve(style.height, unknown) - frame_of(style, unknown).y;
    float width = side_by_side ? -style.gap.columns : 0.0f;
    for (BoxId id = box.first_child; id != no_box; id = boxes_[id].next_sibling) {
        Box& child = boxes_[id];
        if (!in_flow(child.style)) continue;
        float needed = width_contribution(child, fit, inner_height);
        if (side_by_side) needed = held_to_basis(child, needed);
        needed += resolve(child.style.margin, unknown).sum().x;
        width = side_by_side ? width + style.gap.columns + needed : std::max(width, needed);
    }
    // Negative margins could otherwise make the width negative.
    return *(remembered = std::max(width, 0.0f));
}

/// The width that a box asks of a parent whose width depends on its children.
float Tree::width_contribution(Box& box, Fit fit, float parent_height) {
    const BoxStyle& style = box.style;
    const float frame = frame_of(style, unknown).x;
    float width = resolve(style.width, unknown);
    // Stays unknown when the height is, and the content decides below.
    if (!known(width) && style.aspect_ratio > 0.0f) width = resolve(style.height, parent_height) * style.aspect_ratio;
    if (!known(width)) width = content_width(box, fit) + frame;
    return limits_on(style, horizontal, unknown, frame).clamp(width);
}

/// A child of a row that cannot flex from its basis towards the width it would like asks for the basis instead.
float Tree::held_to_basis(Box& box, float wanted) {
    const BoxStyle& style = box.style;
    const float basis = resolve(style.basis, unknown);
    // With a basis of 100 and a wish for 160, a child that can grow asks for 160. One that cannot
    // asks for 100, or for 120 if its content gets no narrower than that.
    if (!known(basis) || (basis < wanted ? style.grow : style.shrink) > 0.0f) return wanted;
    const float frame = frame_of(style, unknown).x;
    Limits limits = limits_on(style, horizontal, unknown, frame);
    if (style.min_width.is_auto() && !style.scrolls) {
        limits.lower = std::min(content_width(box, Fit::Narrowest) + frame, wanted);
    }
    return limits.clamp(basis);
}

/// As wide as the content would like, but no wider than `available` unless it cannot be narrower.
float Tree::fitted_width(Box& box, float available, float frame) {
    const float widest = content_width(box, Fit::Widest) + frame;
    // With 200 available, content between 80 and 150 gets 150, between 80 and 500 gets 200, and
    // between 260 and 500 gets 260.
    if (widest <= available) return widest;
    return std::max(content_width(box, Fit::Narrowest) + frame, available);
}

float Tree::content_height(Box& box, float inner_width) {
    auto& remembered = box.memory.content_height;
    for (const MeasuredHeight& measured : remembered) {
        if (measured.width == inner_width) return measured.height;
    }
    float height = 0.0f;
    if (has_flow(box)) {
        // The height is passed as unknown and not definite, so percentage heights of the children
        // count as automatic.
        height = std::max(Flow(*this, box, {inner_width, unknown}, false).height(), 0.0f);
    } else if (box.content) {
        height = box.content->height_at(inner_width);
    }
    // Keeps the two latest widths, so that a box measured in turn at two widths does not lay out
    // its subtree each time.
    remembered = {MeasuredHeight{inner_width, height}, remembered.front()};
    return height;
}

/// The height of the border box at `width` when nothing prescribes one.
float Tree::natural_height(Box& box, float width, glm::vec2 frame) {
    const float content = content_height(box, std::max(width - frame.x, 0.0f)) + frame.y;
    // The ratio yields to the content: a width of 200 at ratio 2 gives 100, but content that needs
    // 130 gets 130.
    return box.style.aspect_ratio > 0.0f ? std::max(width / box.style.aspect_ratio, content) : content;
}

/// Gives a box its final size and lays out everything in it.
void Tree::arrange(Box& box, glm::vec2 size, bool definite_height, float parent_width) {
    Placement& placement = box.placement;
    const Sides padding = resolve(box.style.padding, parent_width);
    const Sides border = resolve(box.style.border, parent_width);
    // Positions inside are relative to this box, so with the same size and edges the whole subtree
    // still holds, wherever the box moves. This relies on forget having cleared the memory of the
    // ancestors of a changed box.
    if (box.memory.arranged_as_definite == definite_height && placement.size == size && placement.padding == padding &&
        placement.border == border) {
        return;
    }
    box.memory.arranged_as_definite = definite_height;
    placement.size = size;
    placement.padding = padding;
    placement.border = border;

    const glm::vec2 origin = border.before + padding.before;
    const glm::vec2 inner = glm::max(size - border.sum() - padding.sum(), 0.0f);
    glm::vec2 reach = origin;
    // A box with neither children in the flow nor a baseline in its content rests on its bottom
    // edge.
    box.baseline = size.y;
    if (has_flow(box)) {
        Flow flow(*this, box, inner, definite_height);
        // Must run before reach and baseline, which read the children's placements.
        flow.place(origin);
        reach = flow.reach();
        box.baseline = flow.baseline();
    } else if (box.content) {
        // The width is cut to the room there is, but the height is not, so text that is too long
        // shows up in content_size.
        reach += glm::vec2(std::min(inner.x, content_width(box, Fit::Widest)), content_height(box, inner.x));
        if (const auto baseline = box.content->baseline()) box.baseline = origin.y + *baseline;
    }
    // Counted from the inside of the border and with the padding on both sides, which is what
    // ComputedNode::max_scroll compares with the size less the border.
    placement.content_size = reach + padding.after - border.before;

    // Comes last because absolute children are placed against this finished size, border and
    // padding. They add nothing to content_size.
    for (BoxId id = box.first_child; id != no_box; id = boxes_[id].next_sibling) {
        Box& child = boxes_[id];
        if (child.style.display && child.style.absolute) place_absolute(child, box.style, placement);
    }
}

/// Sizes and places a box against the inside of its parent's border.
void Tree::place_absolute(Box& box, const BoxStyle& parent_style, const Placement& parent) {
    const BoxStyle& style = box.style;
    const glm::vec2 whole = glm::max(parent.size - parent.border.sum(), 0.0f);
    const Sides inset{{resolve(style.left, whole.x), resolve(style.top, whole.y)},
                      {resolve(style.right, whole.x), resolve(style.bottom, whole.y)}};
    const Sides margin = resolve(style.margin, whole.x);
    const glm::vec2 frame = frame_of(style, whole.x);
    // Unknown on an axis unless both of its insets are given.
    const glm::vec2 between_insets = whole - inset.sum() - margin.sum();
    const Limits widths = limits_on(style, horizontal, whole.x, frame.x);
    const Limits heights = limits_on(style, vertical, whole.y, frame.y);
    const bool has_ratio = style.aspect_ratio > 0.0f;

    glm::vec2 size{resolve(style.width, whole.x), resolve(style.height, whole.y)};
    // A missing size is taken from the two insets first, unless the ratio can derive it from the
    // other side. The width goes first, so with a ratio and all four insets the height follows
    // from the width.
    if (!known(size.x) && !(has_ratio && known(size.y))) size.x = between_insets.x;
    if (!known(size.y) && !(has_ratio && known(size.x))) size.y = between_insets.y;
    if (!known(size.x) && has_ratio) size.x = heights.clamp(size.y) * style.aspect_ratio;
    if (!known(size.x)) {
        // Without insets the box starts at the parent's padding, so that much of the width is
        // gone.
        const float taken = known_or(inset.before.x, known_or(inset.after.x, parent.padding.before.x));
        size.x = fitted_width(box, whole.x - taken - margin.sum().x, frame.x);
    }
    size.x = widths.clamp(size.x);
    const bool definite_height = known(size.y) || has_ratio;
    // The height follows from the clamped width, so the width has to be final by now.
    size.y = heights.clamp(known(size.y) ? size.y : natural_height(box, size.x, frame));
    arrange(box, size, definite_height, whole.x);

    for (const int axis : {horizontal, vertical}) {
        const float spare = whole[axis] - size[axis] - margin.sum()[axis];
        // The inset before wins when both are given. With only a right inset of 20, a box of 100
        // in 300 has 200 to spare and lands at 180.
        float offset = known_or(inset.before[axis], spare - inset.after[axis]);
        if (!known(offset)) {
            // With 300 pixels, 10 of padding on each side and a centred box of 100, this is 10 +
            // 180 * 0.5 = 100.
            offset = parent.padding.before[axis] +
                     (spare - parent.padding.sum()[axis]) * static_share(style, parent_style, axis);
        } else if (known(between_insets[axis]) && auto_margin_before(style, axis)) {
            // Automatic margins share what the insets leave over: a box of 100 in 300 with both
            // insets 0 and both margins automatic moves to 100.
            offset += (spare - inset.sum()[axis]) * (auto_margin_after(style, axis) ? 0.5f : 1.0f);
        }
        box.placement.position[axis] = parent.border.before[axis] + offset + margin.before[axis];
    }
}

} // namespace veldra::flex
