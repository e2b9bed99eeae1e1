#pragma once

#include "course/piece.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace halvoria::course {

/// The pieces that may stand near each square of the ground, at their places, and the heights at which they may, so
/// that finding the piece under a point need not walk all of them. Courses are towers: many pieces share a square.
class PieceGrid {
public:
    static constexpr float cell_size = 8.0f;
    /// How far beyond the circle around its footprint, and above and below its box and its walkable top, a piece is
    /// still listed. The questions that the grid serves look no farther than a racer's stance or feet, or a box's
    /// margin, beyond them.
    static constexpr float reach_beyond = 1.0f;

    struct Entry {
        std::uint32_t piece;
        /// The heights between which the piece may be found.
        float low;
        float high;
    };
    /// A piece whose circle spans more cells than this on a side is listed as anywhere instead.
    static constexpr int most_cells_across = 64;

    explicit PieceGrid(Pieces pieces);

    /// In ascending order, every piece at its place whose circle, grown by `reach_beyond`, may hold the point seen from
    /// above, and others; but none of those listed as anywhere.
    std::span<const Entry> near(Vec2 point) const;
    /// In ascending order: pieces whose size is not finite, or too large to file.
    std::span<const Entry> anywhere() const { return anywhere_; }
    std::size_t piece_count() const { return piece_count_; }

private:
    IVec2 first_cell_{0};
    IVec2 cells_{0};
    /// For each cell, row by row in z, where its pieces begin in `entries_`; one more at the end.
    std::vector<std::uint32_t> starts_;
    std::vector<Entry> entries_;
    std::vector<Entry> anywhere_;
    std::size_t piece_count_ = 0;
};

/// A course's `PieceGrid`, which a copy or a move leaves behind and a comparison ignores: a copy may be edited, and
/// only the course that is raced, whose pieces stay where they are, is given one.
class PieceGridSlot {
public:
    PieceGridSlot() = default;
    PieceGridSlot(const PieceGridSlot&) {}
    PieceGridSlot(PieceGridSlot&&) noexcept {}
    PieceGridSlot& operator=(const PieceGridSlot&) {
        grid_.reset();
        return *this;
    }
    PieceGridSlot& operator=(PieceGridSlot&&) noexcept {
        grid_.reset();
        return *this;
    }
    ~PieceGridSlot() = default;

    void fill(Pieces pieces) { grid_ = std::make_unique<const PieceGrid>(pieces); }
    /// A grid filed elsewhere, from the same pieces.
    void fill(std::unique_ptr<const PieceGrid> grid) { grid_ = std::move(grid); }
    /// Null when there is none.
    const PieceGrid* get() const { return grid_.get(); }

    bool operator==(const PieceGridSlot&) const { return true; }

private:
    std::unique_ptr<const PieceGrid> grid_;
};

} // namespace halvoria::course
