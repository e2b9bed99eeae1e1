// What the interface hands to the renderer: for each camera, quads in painting order.
//
// The pass: ui.vert and ui.frag; each quad two triangles of a list over its 4 corners, whose vertex index is 4 times
// the quad's number plus the corner's, in the order of a triangle strip (0, 1, 2, then 1, 3, 2); no culling, depth or
// multisampling; blending ONE, ONE_MINUS_SRC_ALPHA for colour and alpha, in linear light. `UiQuad` is vertex binding 0,
// repeated for each corner, its members being the vec4 attributes 0 to 8. The vertex stage's push constant is the
// target's size in pixels, a vec2, with the viewport not flipped. Set 0, binding 0 is the batch's texture with its
// sampler. There is one pipeline for each `UiShading`, which is the fragment stage's specialisation constant 0, a uint.
#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/ecs/entity.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace veldra {

struct Image;

/// How a quad's fragments are coloured. A software driver runs both sides of every branch, so each kind is a
/// pipeline of its own and the painter picks the cheapest that will do. The numbers are those of ui.frag.
enum class UiShading : std::uint32_t {
    Fill,         ///< The colour, no more.
    Glyph,        ///< The colour, with the texture's red channel as coverage.
    Picture,      ///< The colour times the texture.
    Shape,        ///< A rounded box or its border, anti-aliased and cut by the rounded clip.
    ShapeGlyph,   ///< `Glyph`, cut by the rounded clip.
    ShapePicture, ///< `Picture`, cut like a `Shape`.
    Radial,       ///< `ShapePicture`, sampling a ramp at the length of the texture coordinates.
    Shadow,       ///< A blurred rounded box.
};
inline constexpr std::uint32_t ui_shading_count = 8;

/// One quad. "Local" is in pixels from the origin, before rotation; y points down.
struct UiQuad {
    Vec4 frame{0, 0, 1, 0}; ///< The origin in target pixels, then the cosine and sine of the rotation.
    Vec4 area{0.0f};        ///< The local rectangle that is drawn: minimum, maximum.
    Vec4 color{0.0f};       ///< Linear and premultiplied.
    Vec4 uv_axes{0.0f};     ///< How u, and then v, change with local x and y.
    Vec4 uv_and_half{0.0f}; ///< The texture coordinates at the origin, then half the size of the box about it.
    Vec4 radii{0.0f};       ///< The box's, clockwise from the top left.
    /// `Shape`: the border's left, top, right and bottom widths. `Shadow`: x is the blur's standard deviation.
    /// Pictures: x is 1 when the texture's alpha is premultiplied already.
    Vec4 detail{0.0f};
    Vec4 clip{0.0f}; ///< In target pixels: centre, half size.
    Vec4 clip_radii{0.0f};
};
inline constexpr std::uint32_t ui_quad_attributes = sizeof(UiQuad) / sizeof(Vec4);

/// A run of quads that one draw covers.
struct UiBatch {
    UiShading shading = UiShading::Fill;
    Handle<Image> texture; ///< Empty where the shading samples nothing; any texture may be bound then.
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

/// The interface that one camera draws over its picture.
struct UiDrawList {
    Entity camera;
    std::vector<UiQuad> quads;
    std::vector<UiBatch> batches;
    /// An opaque node hides the whole target, so nothing drawn into it earlier can be seen.
    bool covers_target = false;
};

/// Resource: complete once `PostUpdate` has run, and marked as changed only when painted anew.
struct UiDrawLists {
    std::vector<UiDrawList> lists;

    /// Null for a camera without an interface.
    const UiDrawList* find(Entity camera) const {
        const auto found = std::ranges::find(lists, camera, &UiDrawList::camera);
        return found == lists.end() ? nullptr : &*found;
    }
};

} // namespace veldra
