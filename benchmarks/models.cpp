/*
 * Times two parts of preparing characters: posing their skeletons and compositing their skins. For
 * posing, figure describes a model, install_with writes it into files held in memory, and each
 * ModelRequest asks for it by the same file number. Compositing needs no App and works on textures
 * directly.
 */
#include "figure.hpp"
#include "standin/writers/memory_storage.hpp"
#include "standin/writers/model.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/models/compositing.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/models/model_request.hpp"
#include "veldra-render/models/models_plugin.hpp"

namespace {

using namespace veldra;
using namespace veldra::render;

/// A skeleton the size of a real character's, with keys on every bone.
standin::Model figure() {
    standin::Model model{.parts = {{standin::Mesh::box(Vec3(0), Vec3(1))}}, .animations = {{.id = 0}}};
    for (int index = 0; index < 220; ++index) {
        standin::Bone& bone = model.bones.emplace_back();
        // A parent comes before its children: bone 1 hangs from bone 0, and bone 219 from 109, the
        // highest parent, which fits into eight bits. Bone 0 keeps its default parent.
        if (index > 0) bone.parent = static_cast<std::uint8_t>(index / 2);
        standin::Track<Quat>::Keys keys;
        // Steps of 33 give 31 keys, the last of them at 990.
        for (std::uint32_t time = 0; time <= 1000; time += 33) {
            keys.push_back({time, rotation_x(static_cast<float>(time) * 0.002f)});
        }
        bone.rotation.in(0, keys);
    }
    return model;
}

Install install_with(standin::Model model, std::uint32_t file) {
    std::vector<standin::MemoryFile> files;
    // The lambda hands out numbers from file + 1 on: for file 1 they are 2, 3 and so on.
    for (auto& written : standin::write_model(std::move(model), file, [id = file]() mutable { return ++id; })) {
        files.push_back({written.file_id, "", std::move(written.bytes)});
    }
    return {std::make_shared<data::GameData>(data::GameData::from_storage(standin::open_memory_storage(files), {}))};
}

void measure_posing() {
    App app;
    app.add_plugin<ModelsPlugin>().insert_resource(install_with(figure(), 1));
    for (int racer = 0; racer < 30; ++racer) {
        app.world().spawn(ModelRequest::m2(1));
    }
    // Three frames pass untimed, to keep the first work on the requests out of the figure.
    app.update(3);
    bench::at_most("pose 30 figures of 220 bones", 1000 * bench::median_seconds(99, [&] { app.update(); }), 2, "ms");
}

void measure_compositing() {
    const DecodedTexture layer = build_mip_chain(Composite({1024, 512}));
    const auto paint = [&] {
        // The skin is moved into build_mip_chain, so each run needs a fresh one, and making it is
        // part of the time. The layer is built once, outside the timing.
        Composite skin({2048, 1024});
        blit_texture(skin, layer, {0, 0, 2048, 1024}, LayerBlend::Alpha);
        build_mip_chain(std::move(skin));
    };
    bench::at_most("stretch a layer over a 2048 x 1024 skin, with mips", 1000 * bench::median_seconds(3, paint), 150,
                   "ms");
}

const bench::Subject models{"models", [] {
                                measure_posing();
                                measure_compositing();
                            }};

} // namespace
