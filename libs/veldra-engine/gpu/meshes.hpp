#pragma once

#include "veldra-engine/gpu/context.hpp"
#include "veldra-engine/gpu/residents.hpp"
#include "veldra-engine/render/mesh.hpp"

namespace veldra::gpu {

/// A mesh on the device: interleaved vertices, then 32-bit indices, in one slice of a shared buffer.
struct GpuMesh {
    BufferPool::Entry memory;
    /// The `ShaderFeature` bits of the attributes that it has.
    std::uint32_t attributes = 0;
    /// Counted from the start of the shared buffer.
    std::int32_t first_vertex = 0;
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
};

/// Binding 0 is a mesh with these attributes, binding 1 holds `InstanceData`.
const VertexInput& mesh_vertex_input(std::uint32_t attributes);

/// The meshes on the device, following their assets.
class GpuMeshes {
public:
    explicit GpuMeshes(Context& context);

    /// Once a frame: drops freed meshes.
    void refresh() { residents_.sweep(assets_); }

    /// Uploads the mesh if it is new or modified. Null when there is no such mesh, or it has no triangle.
    const GpuMesh* find(AssetId id);

    /// Lets go of the vertices of the meshes uploaded since the last call that `releases_vertices`, unless they
    /// changed since.
    void release_uploaded(Assets<Mesh>& assets);

private:
    std::unique_ptr<GpuMesh> upload(const Mesh& mesh);

    Context& context_;
    const Assets<Mesh>& assets_;
    Residents<GpuMesh> residents_;
    /// Uploaded meshes that let go of their vertices, with the revision that was uploaded.
    std::vector<std::pair<AssetId, std::uint64_t>> releasable_;
};

} // namespace veldra::gpu
