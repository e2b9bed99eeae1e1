/*
 * Builds a model's shape from files in CASC storage. The model file gives the bounds, the vertices
 * and the id of the skin; the skin says which vertices form triangles, so the model has to be read
 * first.
 */
#include "course/model_shape.hpp"

#include "veldra-casc/casc.hpp"
#include "veldra-formats/m2/model.hpp"
#include "veldra-formats/m2/skin.hpp"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace halvoria::course {
namespace {

// A file that cannot be read and one that does not parse look the same to the caller.
template <class File>
std::optional<File> read_and_parse(const casc::CascStorage& storage, std::uint32_t fdid) {
    const auto bytes = storage.read_file(fdid);
    if (!bytes) return std::nullopt;
    auto file = File::parse(*bytes);
    return file ? std::optional(std::move(*file)) : std::nullopt;
}

/// Leaves out the triangles that name a vertex which does not exist.
std::vector<Triangle> triangles_of(const formats::M2File& model, const formats::SkinProfile& skin) {
    const auto corner = [&](std::size_t index) -> const Vec3* {
        // Two steps lead to a vertex: the index picks an entry of the lookup table, and that entry
        // picks the vertex. Both are checked before use.
        const std::size_t entry = skin.indices[index];
        if (entry >= skin.vertex_lookup.size() || skin.vertex_lookup[entry] >= model.vertices.size()) return nullptr;
        return &model.vertices[skin.vertex_lookup[entry]].position;
    };
    std::vector<Triangle> triangles;
    // A tail of fewer than three indices is left out: 8 indices give two triangles.
    for (std::size_t first = 0; first + 3 <= skin.indices.size(); first += 3) {
        const Vec3* a = corner(first);
        const Vec3* b = corner(first + 1);
        const Vec3* c = corner(first + 2);
        if (a && b && c) triangles.push_back({*a, *b, *c});
    }
    return triangles;
}

} // namespace

SharedShape shape_from_model(const casc::CascStorage& storage, std::uint32_t fdid) {
    const auto model = read_and_parse<formats::M2File>(storage, fdid);
    if (!model) return nullptr;
    // The check for an empty list has to come before `front()`, which needs an element.
    const auto skin = model->skin_file_ids.empty()
                          ? std::nullopt
                          : read_and_parse<formats::SkinProfile>(storage, model->skin_file_ids.front());
    if (!skin) return std::make_shared<const Shape>(Shape::flat(model->bounds_min, model->bounds_max));
    return std::make_shared<const Shape>(
        Shape::from_triangles(model->bounds_min, model->bounds_max, triangles_of(*model, *skin)));
}

} // namespace halvoria::course
