#pragma once

#include "standin/content/add_files.hpp"
#include "standin/content/tables.hpp"
#include "standin/writers/memory_storage.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/models/model_request.hpp"

#include <string>

namespace veldra::render {

/// Game data in memory, made of just the models, textures and table rows that a test adds.
class TestData {
public:
    std::uint32_t model(const std::string& path, standin::Model description) {
        return standin::add_model(content_, {standin::IdRange::Pieces, path}, std::move(description));
    }

    std::uint32_t texture(const std::string& path, Vec4 color,
                          standin::TextureEncoding encoding = standin::TextureEncoding::Bgra) {
        const auto paint = [color] { return standin::paint_image(8, 8, [&](Vec2) { return color; }); };
        return standin::add_texture(content_, {standin::IdRange::Pieces, path}, paint, {encoding});
    }

    standin::Content& content() { return content_; }
    standin::TableSet& tables() { return content_.shared<standin::TableSet>(); }

    /// Call once. Files whose path ends in `lost` are listed, but cannot be read.
    Install open(std::string_view lost = "none") {
        standin::add_tables(content_);
        for (const auto& [table, text] : content_.definitions()) {
            replace_file(folder_.path() / (table + ".dbd"), text).value();
        }
        std::vector<standin::MemoryFile> files;
        for (const auto& [id, file] : content_.files()) {
            files.push_back({id, file.path, file.make(), file.path.ends_with(lost)});
        }
        auto game_data = data::GameData::from_storage(standin::open_memory_storage(files), folder_.path());
        return {std::make_shared<data::GameData>(std::move(game_data)), folder_.path() / "cache"};
    }

private:
    standin::Content content_;
    TempFolder folder_;
};

/// A box of side 2 that stands on the origin.
inline standin::Mesh test_box() {
    return standin::Mesh::box({-1, -1, 0}, {1, 1, 2});
}

/// A box on one bone, which rises by 10 in the second that the model stands.
inline standin::Model rising_box(standin::TextureRef texture = {}) {
    standin::Bone bone{.name = "root"};
    bone.translation.in(0, {{0, Vec3(0)}, {1000, Vec3(0, 0, 10)}});
    return {.parts = {{test_box(), {.texture = texture}}}, .bones = {bone}, .animations = {{.id = 0}}};
}

/// The root of a requester's model; the null entity while it has none.
inline Entity root_of(const World& world, Entity requester) {
    const ModelSpawned* spawned = world.get<ModelSpawned>(requester);
    return spawned ? spawned->root : Entity{};
}

} // namespace veldra::render
