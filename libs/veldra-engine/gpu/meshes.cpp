#include "veldra-engine/gpu/meshes.hpp"

#include "veldra-base/log.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

namespace veldra::gpu {
namespace {

constexpr Logger logger{"veldra_engine::gpu"};

struct Attribute {
    /// Zero for the one that every mesh has.
    std::uint32_t feature;
    std::uint32_t size;
    VkFormat format;
    /// Shaders declare all attributes, and ignore absent ones. Those are read from the position, in this format.
    VkFormat placeholder_format;
    ByteView (*bytes)(const Mesh& mesh);

    bool is_among(std::uint32_t attributes) const { return (attributes & feature) == feature; }
};

template <auto list>
constexpr Attribute attribute(std::uint32_t feature, VkFormat format, VkFormat placeholder = VK_FORMAT_R32_SFLOAT) {
    using Element = typename std::remove_cvref_t<decltype(std::declval<Mesh>().*list)>::value_type;
    return {feature, sizeof(Element), format, placeholder, [](const Mesh& mesh) { return raw_bytes(mesh.*list); }};
}

/// In the order of their shader locations.
constexpr Attribute all_attributes[] = {
    attribute<&Mesh::positions>(0, VK_FORMAT_R32G32B32_SFLOAT),
    attribute<&Mesh::normals>(MeshNormals, VK_FORMAT_R32G32B32_SFLOAT),
    attribute<&Mesh::uv0>(MeshUv0, VK_FORMAT_R32G32_SFLOAT),
    attribute<&Mesh::uv1>(MeshUv1, VK_FORMAT_R32G32_SFLOAT),
    attribute<&Mesh::colors>(MeshColors, VK_FORMAT_R32G32B32A32_SFLOAT),
    attribute<&Mesh::bones>(MeshSkinned, VK_FORMAT_R16G16B16A16_UINT, VK_FORMAT_R32_UINT),
    attribute<&Mesh::weights>(MeshSkinned, VK_FORMAT_R32G32B32A32_SFLOAT),
};

constexpr std::uint32_t attribute_bits = MeshNormals | MeshUv0 | MeshUv1 | MeshColors | MeshSkinned;

std::uint32_t attributes_of(const Mesh& mesh) {
    std::uint32_t attributes = attribute_bits;
    for (const Attribute& attribute : all_attributes) {
        if (attribute.bytes(mesh).size() != mesh.positions.size() * attribute.size) attributes &= ~attribute.feature;
    }
    return attributes;
}

VertexInput describe_input(std::uint32_t attributes) {
    VertexInput input;
    const auto add = [&](std::uint32_t binding, VkFormat format, std::uint32_t offset) {
        input.attributes.push_back({count_of(input.attributes), binding, format, offset});
    };
    std::uint32_t stride = 0;
    for (const Attribute& attribute : all_attributes) {
        if (attribute.is_among(attributes)) {
            add(0, attribute.format, std::exchange(stride, stride + attribute.size));
        } else {
            add(0, attribute.placeholder_format, 0);
        }
    }
    for (std::uint32_t row = 0; row < 3; ++row)
        add(1, VK_FORMAT_R32G32B32A32_SFLOAT, row * sizeof(Vec4));
    add(1, VK_FORMAT_R32_UINT, sizeof(InstanceData::rows));
    input.bindings = {{0, stride, VK_VERTEX_INPUT_RATE_VERTEX},
                      {1, sizeof(InstanceData), VK_VERTEX_INPUT_RATE_INSTANCE}};
    return input;
}

/// Vertices interleaved per block: a pass over a whole large mesh for each attribute would stream all its staged bytes
/// through the cache once per attribute.
constexpr std::size_t interleaved_block_vertices = 256;

/// Copies `count` values of `size` bytes, one every `stride` bytes. A size known here becomes plain moves.
template <std::size_t size>
void scatter(const std::uint8_t* source, std::size_t count, std::uint32_t stride, std::uint8_t* out) {
    for (std::size_t vertex = 0; vertex < count; ++vertex)
        std::memcpy(out + vertex * stride, source + vertex * size, size);
}

void scatter(std::uint32_t size, const std::uint8_t* source, std::size_t count, std::uint32_t stride,
             std::uint8_t* out) {
    switch (size) {
    case 8: return scatter<8>(source, count, stride, out);
    case 12: return scatter<12>(source, count, stride, out);
    case 16: return scatter<16>(source, count, stride, out);
    default: break;
    }
    for (std::size_t vertex = 0; vertex < count; ++vertex)
        std::memcpy(out + vertex * stride, source + vertex * size, size);
}

void interleave(const Mesh& mesh, std::uint32_t attributes, std::uint32_t stride, std::uint8_t* out) {
    const std::size_t vertices = mesh.positions.size();
    for (std::size_t first = 0; first < vertices; first += interleaved_block_vertices) {
        const std::size_t count = std::min(interleaved_block_vertices, vertices - first);
        std::uint8_t* field = out + first * stride;
        for (const Attribute& attribute : all_attributes) {
            if (!attribute.is_among(attributes)) continue;
            scatter(attribute.size, attribute.bytes(mesh).data() + first * attribute.size, count, stride, field);
            field += attribute.size;
        }
    }
}

/// An index beyond the vertices would reach into another mesh of the shared buffer, so it is held back.
void write_indices(const Mesh& mesh, std::uint32_t count, std::uint8_t* out) {
    const std::uint32_t last_vertex = count_of(mesh.positions) - 1;
    if (mesh.indices.empty()) {
        for (std::uint32_t i = 0; i < count; ++i)
            std::memcpy(out + i * sizeof(i), &i, sizeof(i));
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t index = std::min(mesh.indices[i], last_vertex);
        std::memcpy(out + i * sizeof(index), &index, sizeof(index));
    }
}

} // namespace

const VertexInput& mesh_vertex_input(std::uint32_t attributes) {
    static const auto inputs = [] {
        std::array<VertexInput, attribute_bits + 1> all;
        for (std::uint32_t bits = 0; bits < all.size(); ++bits)
            all[bits] = describe_input(bits);
        return all;
    }();
    return inputs[attributes & attribute_bits];
}

GpuMeshes::GpuMeshes(Context& context) : context_(context), assets_(context.world.resource<Assets<Mesh>>()) {}

const GpuMesh* GpuMeshes::find(AssetId id) {
    const std::uint64_t revision = assets_.revision(id);
    if (revision == 0) return nullptr;
    auto& entry = residents_[id];
    if (std::exchange(entry.revision, revision) == revision) return entry.copy.get();
    const Mesh& mesh = *assets_.get(id);
    if (mesh.vertices_released) {
        // Only a new device meets such a mesh: the old one had the sole copy.
        logger.warn("a mesh is left out: its vertices were let go");
        entry.copy = nullptr;
        return nullptr;
    }
    entry.copy = upload(mesh);
    if (entry.copy && mesh.releases_vertices) releasable_.emplace_back(id, revision);
    return entry.copy.get();
}

void GpuMeshes::release_uploaded(Assets<Mesh>& assets) {
    const auto releasable = std::exchange(releasable_, {});
    std::vector<Mesh> released;
    released.reserve(releasable.size());
    for (const auto& [id, revision] : releasable) {
        Mesh* mesh = assets.revision(id) == revision ? assets.edit_unseen(id) : nullptr;
        if (!mesh) continue;
        Mesh vertices = mesh->take_vertices();
        if (!vertices.positions.empty()) released.push_back(std::move(vertices));
    }
    // A site's tiles and models bring megabytes of lists in a frame, in thousands of blocks: they go back to the
    // system on the device's releasing thread, all in one hand-over. The device has its own copy of them by now.
    if (released.empty()) return;
    context_.device.let_go([released = std::make_shared<std::vector<Mesh>>(std::move(released))] {});
}

std::unique_ptr<GpuMesh> GpuMeshes::upload(const Mesh& mesh) {
    const std::uint32_t index_count =
        (mesh.indices.empty() ? count_of(mesh.positions) : count_of(mesh.indices)) / 3 * 3;
    if (mesh.positions.empty() || index_count == 0) return nullptr;

    const std::uint32_t attributes = attributes_of(mesh);
    const std::uint32_t stride = mesh_vertex_input(attributes).bindings.front().stride;
    const VkDeviceSize vertex_bytes = mesh.positions.size() * stride;
    const BufferSlice staged = context_.frame->allocate(vertex_bytes + index_count * sizeof(std::uint32_t));
    interleave(mesh, attributes, stride, staged.mapped);
    write_indices(mesh, index_count, staged.mapped + vertex_bytes);

    BufferPool::Entry memory = context_.buffers.allocate(staged.size, stride);
    context_.frame->upload(staged, memory.slice);
    const VkDeviceSize start = memory.slice.offset;
    return std::make_unique<GpuMesh>(
        GpuMesh{.memory = std::move(memory),
                .attributes = attributes,
                .first_vertex = static_cast<std::int32_t>(start / stride),
                .first_index = static_cast<std::uint32_t>((start + vertex_bytes) / sizeof(std::uint32_t)),
                .index_count = index_count});
}

} // namespace veldra::gpu
