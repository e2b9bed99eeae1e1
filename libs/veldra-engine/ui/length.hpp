// The measures and keywords of interface layout. They follow CSS; a bare number is always logical pixels.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace veldra {

template <class T>
concept PixelNumber = std::is_arithmetic_v<T> && !std::same_as<T, bool>;

/// Pixels (`12`), a share of the parent (`50_pct`, `percent(x)`) or `automatic`.
struct Length {
    enum class Unit : std::uint8_t { Auto, Pixels, Percent };

    float value = 0.0f;
    Unit unit = Unit::Auto;

    constexpr Length() = default;
    constexpr Length(PixelNumber auto pixels) : value(static_cast<float>(pixels)), unit(Unit::Pixels) {}
    constexpr Length(float amount, Unit of) : value(amount), unit(of) {}

    constexpr bool is_auto() const { return unit == Unit::Auto; }
    constexpr bool operator==(const Length&) const = default;
};

inline constexpr Length automatic{};

constexpr Length percent(float amount) {
    return {amount, Length::Unit::Percent};
}
constexpr Length operator""_pct(unsigned long long amount) {
    return percent(static_cast<float>(amount));
}
constexpr Length operator""_pct(long double amount) {
    return percent(static_cast<float>(amount));
}

/// A length for each side, in the order of CSS: `8`, `{vertical, horizontal}` or `{top, right, bottom, left}`.
struct Edges {
    Length top = 0;
    Length right = 0;
    Length bottom = 0;
    Length left = 0;

    constexpr Edges() = default;
    constexpr Edges(PixelNumber auto all) : Edges(all, all) {}
    constexpr Edges(Length all) : Edges(all, all) {}
    constexpr Edges(Length vertical, Length horizontal) : Edges(vertical, horizontal, vertical, horizontal) {}
    constexpr Edges(Length t, Length r, Length b, Length l) : top(t), right(r), bottom(b), left(l) {}

    constexpr bool operator==(const Edges&) const = default;
};

/// One side alone: `.margin = edge::top(6)`.
namespace edge {
constexpr Edges top(Length length) {
    return {length, 0, 0, 0};
}
constexpr Edges right(Length length) {
    return {0, length, 0, 0};
}
constexpr Edges bottom(Length length) {
    return {0, 0, length, 0};
}
constexpr Edges left(Length length) {
    return {0, 0, 0, length};
}
} // namespace edge

/// Pixels between children: `8` or `{between rows, between columns}`.
struct Gap {
    float rows = 0.0f;
    float columns = 0.0f;

    constexpr Gap() = default;
    constexpr Gap(PixelNumber auto both) : Gap(both, both) {}
    constexpr Gap(PixelNumber auto between_rows, PixelNumber auto between_columns)
        : rows(static_cast<float>(between_rows)), columns(static_cast<float>(between_columns)) {}

    constexpr bool operator==(const Gap&) const = default;
};

/// Corner radii in pixels: `8`, or four of them clockwise from the top left. Each is cut to half the node's size.
struct Corners {
    float top_left = 0.0f;
    float top_right = 0.0f;
    float bottom_right = 0.0f;
    float bottom_left = 0.0f;

    constexpr Corners() = default;
    constexpr Corners(PixelNumber auto all) : Corners(all, all, all, all) {}
    constexpr Corners(PixelNumber auto tl, PixelNumber auto tr, PixelNumber auto br, PixelNumber auto bl)
        : top_left(static_cast<float>(tl)),
          top_right(static_cast<float>(tr)),
          bottom_right(static_cast<float>(br)),
          bottom_left(static_cast<float>(bl)) {}

    constexpr bool operator==(const Corners&) const = default;
};

/// The radius that makes a circle of a square and a pill of anything else.
inline constexpr Corners fully_round{1.0e6f};

enum class FlexDirection : std::uint8_t { Row, Column, RowReverse, ColumnReverse };

/// Placement across the direction of flow. `Auto` is the parent's choice for a child, and `Stretch` for a parent.
enum class Align : std::uint8_t { Auto, Stretch, Start, Center, End, Baseline };

/// How spare room is shared out among the children of a line, or among lines. Only lines can `Stretch`.
enum class Justify : std::uint8_t { Start, Center, End, SpaceBetween, SpaceAround, SpaceEvenly, Stretch };

/// What becomes of content that reaches beyond the inside of the border.
enum class Overflow : std::uint8_t {
    Visible,
    Clip,
    ClipX,
    ClipY,
    /// Clipped above and below, moved by `ScrollPosition`, and free to shrink below the size of its content.
    Scroll,
};

} // namespace veldra
