// CSS flexbox over a plain tree of boxes. It knows nothing of entities, fonts or the screen.
#pragma once

#include "veldra-engine/ui/length.hpp"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace veldra::flex {

/// The layout properties of one box; sizes are those of the border box. `Style` explains each.
struct BoxStyle {
    bool display = true;
    bool absolute = false;
    Length left{}, top{}, right{}, bottom{};
    Length width{}, height{};
    Length min_width{}, min_height{};
    Length max_width{}, max_height{};
    float aspect_ratio = 0.0f;
    float grow = 0.0f;
    float shrink = 1.0f;
    Length basis{};
    Align align_self = Align::Auto;
    FlexDirection direction = FlexDirection::Row;
    bool wrap = false;
    Align align = Align::Stretch;
    Justify justify = Justify::Start;
    Justify align_lines = Justify::Stretch;
    Gap gap{};
    Edges margin{}, padding{}, border{};
    bool scrolls = false;

    bool operator==(const BoxStyle&) const = default;
};

/// What a box without children in its flow holds, such as a text.
class Content {
public:
    virtual ~Content() = default;

    /// The width when broken wherever it may be.
    virtual float narrowest() const = 0;
    /// The width when broken only where it must be.
    virtual float widest() const = 0;
    virtual float height_at(float width) const = 0;
    /// From the top to the first baseline, if there is one.
    virtual std::optional<float> baseline() const = 0;
};

/// Resolved thicknesses, indexed by axis.
struct Sides {
    glm::vec2 before{0.0f}; ///< Left and top.
    glm::vec2 after{0.0f};  ///< Right and bottom.

    glm::vec2 sum() const { return before + after; }
    bool operator==(const Sides&) const = default;
};

/// Where layout has put a box. Nothing is rounded.
struct Placement {
    glm::vec2 position{0.0f}; ///< From the top left corner of the parent's border box.
    glm::vec2 size{0.0f};
    glm::vec2 content_size{0.0f}; ///< How far children and padding reach from the inside of the border.
    Sides border;
    Sides padding;

    bool operator==(const Placement&) const = default;
};

using BoxId = std::uint32_t;
inline constexpr BoxId no_box = ~BoxId{0};

/// A forest of boxes that remembers its measurements, so that a change costs only the path up to its root.
///
/// Like a browser it settles widths first, from the narrowest and widest form of each box, and then asks for the
/// height at that width.
class Tree {
public:
    void clear() { boxes_.clear(); }

    /// Appends a box to the children of `parent`, or starts a root. `content` must outlive its use here.
    BoxId add(BoxId parent, const BoxStyle& style, const Content* content = nullptr);

    /// Replaces a box's style and content, and forgets what was measured with the old ones.
    void replace(BoxId id, const BoxStyle& style, const Content* content);

    /// Lays a root out like an absolute child of the viewport.
    void lay_out(BoxId root, glm::vec2 viewport);

    /// `replace` for a box whose change need not lay out all of its root: it forgets what was measured of the box and
    /// of those around it up to the nearest absolute box or root that was one before, and returns that one. An absolute
    /// box takes no part in the layout of its parent, so `place_again` on it is then enough.
    BoxId replace_within(BoxId id, const BoxStyle& style, const Content* content);
    /// Sizes and places a displayed absolute box or root, and all within it, anew against its parent as that was last
    /// laid out, or against the viewport.
    void place_again(BoxId id, glm::vec2 viewport);

    const BoxStyle& style(BoxId id) const { return boxes_[id].style; }
    /// Meaningless for a box that is not displayed, or that lies in one that is not.
    const Placement& placement(BoxId id) const { return boxes_[id].placement; }

private:
    struct MeasuredHeight {
        float width = -1.0f;
        float height = 0.0f;
    };

    struct Memory {
        std::array<std::optional<float>, 2> content_width; ///< Narrowest and widest, without border and padding.
        std::array<MeasuredHeight, 2> content_height;      ///< The latest first.
        std::optional<bool> arranged_as_definite;          ///< Set while `placement.size` is what children sit in.
    };

    struct Box {
        BoxStyle style;
        const Content* content = nullptr;
        BoxId parent = no_box;
        BoxId first_child = no_box;
        BoxId last_child = no_box;
        BoxId next_sibling = no_box;
        Placement placement;
        float baseline = 0.0f;
        Memory memory;
    };

    struct Item;
    struct Line;
    class Flow;

    enum class Fit : std::uint8_t { Narrowest, Widest };

    void forget(BoxId id);
    bool has_flow(const Box& box) const;

    float content_width(Box& box, Fit fit);
    float width_contribution(Box& box, Fit fit, float parent_height);
    float held_to_basis(Box& box, float wanted);
    float fitted_width(Box& box, float available, float frame);
    float content_height(Box& box, float inner_width);
    float natural_height(Box& box, float width, glm::vec2 frame);

    void arrange(Box& box, glm::vec2 size, bool definite_height, float parent_width);
    void place_absolute(Box& box, const BoxStyle& parent_style, const Placement& parent);

    std::vector<Box> boxes_;
};

} // namespace veldra::flex
