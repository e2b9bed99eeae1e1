#pragma once

#include "veldra-engine/render/storage_buffer.hpp"
#include "veldra-engine/testing/photo_studio.hpp"

namespace veldra {

namespace embedded {
EmbeddedFiles engine_test_shaders();
}

inline constexpr Color red{1, 0, 0};
inline constexpr Color green{0, 1, 0};
inline constexpr Color blue{0, 0, 1};

/// A custom material that uses every kind of binding.
struct PuppetMaterial {
    StandardMaterial base{.unlit = true};
    Vec4 tint{1.0f};
    Handle<Image> skin;
    Handle<StorageBuffer> bones;
    /// Shows what lies behind it, with red and blue swapped.
    bool is_glass = false;
    /// Blurs what the glass shows over a disc of six pixels.
    bool is_frosted = false;

    MaterialDescription describe() const {
        return {.base = base,
                .vertex_shader = Shader(embedded::engine_test_shaders(), "puppet.vert"),
                .fragment_shader = Shader(embedded::engine_test_shaders(), "puppet.frag"),
                .uniforms = uniform_bytes(tint),
                .textures = {{}, skin},
                .buffers = {bones},
                .constants = {is_glass, is_frosted},
                .reads_scene = is_glass};
    }
};

/// A plain camera ten units in front of the x-y plane, which it sees from -5.5 to 5.5 and from -4.1 to 4.1, on black.
class Stage3d : public PhotoStudio {
protected:
    explicit Stage3d(UVec2 size = {160, 120}, DrawMode mode = DrawMode::Captures, bool stages_buffers = false)
        : PhotoStudio(size, mode, stages_buffers) {
        app.add_plugin<MaterialPlugin<PuppetMaterial>>();
        app.insert_resource(AmbientLight{.brightness = 0});
    }

    static Camera plain_camera() {
        return {.clear_color = Color::black, .multisampling = false, .tone_mapping = false, .dithering = false};
    }

    static StandardMaterial flat(Color color, AlphaMode mode = AlphaMode::Opaque) {
        return {.base_color = color, .unlit = true, .alpha_mode = mode};
    }

    static StandardMaterial matt(Color color) { return {.base_color = color, .roughness = 1, .reflectance = 0}; }

    /// A square that faces the camera, with all its vertices on bone 0.
    static Mesh skinned_square(float side) {
        Mesh mesh = Mesh::rectangle(Vec2(side));
        mesh.bones.assign(mesh.positions.size(), {});
        mesh.weights.assign(mesh.positions.size(), {1, 0, 0, 0});
        return mesh;
    }

    static void set_bone(StorageBuffer& bones, std::size_t index, Vec3 offset) {
        bones.write(index * sizeof(Mat4), uniform_bytes(Transform::from_translation(offset).matrix()));
    }

    template <class Material>
    Entity place(Mesh mesh, Material material, Vec3 position = Vec3(0)) {
        return world.spawn(MeshInstance{add(std::move(mesh))}, MeshMaterial{add(std::move(material))},
                           Transform::from_translation(position));
    }

    template <class Material>
    Entity card(Material material, Vec3 position = Vec3(0), float side = 2) {
        return place(Mesh::rectangle(Vec2(side)), std::move(material), position);
    }

    Color seen(const Image& picture, Vec3 point = Vec3(0)) const { return color_at(picture, camera, point); }
    Camera& lens() { return *world.edit<Camera>(camera); }
    const RenderStats& stats() const { return world.resource<RenderStats>(); }

    Entity camera = world.spawn(plain_camera(), Transform::from_xyz(0, 0, 10));
};

} // namespace veldra
