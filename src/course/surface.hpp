#pragma once

#include "course/piece.hpp"

#include <cmath>
#include <cstddef>
#include <optional>

namespace halvoria::course {

/// Looks heights up on one piece, which must outlive it. The layout spends most of its time here, so the way from
/// the world into the shape's grid is worked out once for a whole series of probes.
class Surface {
public:
    /// Half the width of a racer's stance: a top this far to the side still carries.
    static constexpr float stance = 0.2f;

    explicit Surface(const PlacedPiece& piece)
        : piece_(&piece),
          model_x_(piece.rotation * Vec3(0.0f, 0.0f, -1.0f) / piece.scale.x),
          model_y_(piece.rotation * Vec3(-1.0f, 0.0f, 0.0f) / piece.scale.x) {}

    [[nodiscard]] const PlacedPiece& piece() const { return *piece_; }

    [[nodiscard]] std::optional<float> highest_at(Vec3 point) const {
        return world_height(height_in(piece_->shape->all_top, to_model(point)));
    }

    [[nodiscard]] std::optional<float> top_height_at(Vec3 point) const {
        const Shape::Grid& grid = piece_->shape->walk_top;
        const Vec2 middle = to_model(point);
        const Vec2 along_x = stance * Vec2(model_x_.x, model_y_.x);
        const Vec2 along_z = stance * Vec2(model_x_.z, model_y_.z);
        return world_height(
            std::max({height_in(grid, middle), height_in(grid, middle + along_x), height_in(grid, middle - along_x),
                      height_in(grid, middle + along_z), height_in(grid, middle - along_z)}));
    }

    [[nodiscard]] bool clear_above(Vec3 point) const {
        const Vec2 model = to_model(point);
        const auto cell = cell_of(*piece_->shape, model.x, model.y);
        return cell && piece_->shape->is_clear(*cell);
    }

private:
    [[nodiscard]] Vec2 to_model(Vec3 point) const {
        const Vec3 offset = point - piece_->translation;
        return {dot(offset, model_x_), dot(offset, model_y_)};
    }

    /// Minus infinity outside the grid and in an empty cell.
    [[nodiscard]] float height_in(const Shape::Grid& grid, Vec2 model) const {
        const auto cell = cell_of(*piece_->shape, model.x, model.y);
        return cell && std::isfinite(grid[*cell]) ? grid[*cell] : -infinity;
    }

    [[nodiscard]] std::optional<float> world_height(float model_height) const {
        if (model_height == -infinity) return std::nullopt;
        return piece_->translation.y + piece_->scale.x * model_height;
    }

    const PlacedPiece* piece_;
    /// The model's horizontal axes in the world, divided by the scale.
    Vec3 model_x_;
    Vec3 model_y_;
};

} // namespace halvoria::course
