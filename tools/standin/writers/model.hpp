#pragma once

#include "standin/writers/animation.hpp"
#include "standin/writers/emitters.hpp"
#include "standin/writers/mesh.hpp"
#include "standin/writers/surface.hpp"
#include "standin/writers/written_file.hpp"

#include <string>
#include <vector>

namespace standin {

struct ModelPart {
    Mesh mesh;
    Surface surface;
    /// Group times 100 plus variant, for a part that a display record may hide; 0 always shows.
    std::uint16_t geoset = 0;
    /// Further passes over the same triangles.
    std::vector<Surface> overlays;
};

/// An M2 model. The least that draws is one part:
///
///     Model{.parts = {{Mesh::box({-1, -1, 0}, {1, 1, 2}), {.texture = planks}}}}
///
/// The writer supplies what the game needs besides: a root bone, a standing animation, bounds, lookup tables, and keys
/// for the animations that a track leaves out. A description that cannot work, such as keys for an animation that the
/// model lacks, is a fatal error that names the model.
struct Model {
    std::string name;
    std::vector<ModelPart> parts;
    std::vector<Bone> bones;
    std::vector<Animation> animations;
    std::vector<Attachment> attachments;
    std::vector<Particles> particles;
    std::vector<Ribbon> ribbons;
    /// What stops units and the camera when the model stands on terrain; empty lets them through.
    Mesh collision;
    /// Keeps bones, animations and attachments in a .skel file.
    bool skeleton_file = false;
};

/// The .m2 file under `file_id`, which comes first, then its skin, skeleton and .anim files under new ids.
std::vector<WrittenFile> write_model(Model model, std::uint32_t file_id, const AllocateId& allocate);

} // namespace standin
