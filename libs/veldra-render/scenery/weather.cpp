/*
 * Keeps one particle cloud in step with the `Weather` resource. Each update finds the look of the
 * weather's row and builds the settings that the cloud should have. If the present cloud has the
 * same ones, it is moved to the camera and its quads are written anew; otherwise it is removed and
 * `spawn_cloud` makes another. Rows and pictures come through `WeatherCache`, which may not have
 * them yet, so a change can take several updates to show.
 */
#include "veldra-render/scenery/weather.hpp"

#include "veldra-base/log.hpp"
#include "veldra-engine/app/run_mode.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-engine/render/mesh_pieces.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/materials/materials_plugin.hpp"
#include "veldra-render/scenery/load_cache.hpp"
#include "veldra-render/scenery/weather_cloud.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::weather"};

constexpr std::uint32_t cloud_capacity = 4096;
/// With its header.
constexpr std::uint32_t cloud_block_size = cloud_capacity + 1;

/// What a cloud's material is made from.
struct CloudSettings {
    WeatherKind kind = WeatherKind::Clear;
    Vec3 tint{1.0f};
    std::uint32_t row = 0;
    std::uint32_t texture = 0;

    // Decides whether a cloud can be kept: a difference in any field means a new material and so a
    // new entity.
    bool operator==(const CloudSettings&) const = default;
};

/// Component of the one entity that draws all particles.
struct WeatherCloud {
    CloudSettings settings;
    /// In the `QuadArena`.
    std::uint32_t block = 0;
};

struct ParticlePicture {
    std::optional<Image> image;
    MaskBoost boost;
};

// An unreadable texture still yields a picture, though one without an image. The cloud is then
// drawn untextured instead of waiting for ever.
ParticlePicture load_particle_picture(const Install& install, std::uint32_t file) {
    const Loaded<DecodedTexture> texture = load_blp_cached(install.storage(), install.texture_cache, file);
    if (texture) return {texture_to_image(*texture), mask_boost(*texture)};
    logger.warn("weather: texture {} not readable ({})", file, texture.error().text());
    return {};
}

/// Resource. Read in the background, since a storm breaks in the middle of a race.
struct WeatherCache {
    LoadCache<std::uint32_t, RowLook> rows;
    LoadCache<std::uint32_t, ParticlePicture> pictures;

    /// Null while the row is being read.
    const RowLook* look_of(std::uint32_t row, const Install* install) {
        // Static because a pointer to it is returned. It serves row 0 and the time without an
        // install, so neither has to wait.
        static const RowLook plain;
        return row != 0 && install ? rows.fetch(row, *install, load_row_look) : &plain;
    }
};

/// System parameter: what a cloud is drawn with.
struct CloudAssets {
    using Params = SystemParams<QuadArena&, QuadMeshes&, Assets<Mesh>&, Mut<Assets<Image>>, Assets<QuadMaterial>&>;

    QuadArena& arena;
    QuadMeshes& quad_meshes;
    Assets<Mesh>& meshes;
    Mut<Assets<Image>> images;
    Assets<QuadMaterial>& materials;
};

/// Does nothing until the particles' picture has loaded.
void spawn_cloud(Commands commands, const CloudAssets& assets, WeatherCache& cache, const Install& install,
                 const CloudSettings& settings, const RowLook& look) {
    const Precipitation& style = precipitation(settings.kind);
    // The weather's own texture comes first, then the row's, then the one usual for the kind.
    const std::uint32_t file = settings.texture != 0 ? settings.texture
                               : look.texture != 0   ? look.texture
                                                     : style.texture;
    const ParticlePicture* picture = cache.pictures.fetch(file, install, load_particle_picture);
    // Comes before the block is allocated, so waiting holds no quads. With no entity spawned, the
    // next update tries again.
    if (!picture) return;

    const MaskBoost boost = picture->boost;
    // An opacity of 0 in the row counts as not given.
    const float opacity = look.opacity > 0.0f ? look.opacity : style.opacity;
    logger.info("weather: {} (row {}, texture {}, opacity {:.2f}, mask x{}/x{:.1f})", debug_form(settings.kind),
                settings.row, file, opacity, boost.light, boost.alpha);
    const StandardMaterial surface{
        .base_color = Color::linear(Vec4(boost.light * look.color * settings.tint, opacity * boost.alpha)),
        .base_color_texture = picture->image ? assets.images.edit().add(*picture->image) : Handle<Image>(),
        .unlit = true,
        .double_sided = true,
        .cull_mode = CullMode::None,
        .alpha_mode = AlphaMode::Blend};

    // The cloud owns this block from here on. `update_weather` has to free it with the same size
    // before it drops the entity.
    const std::uint32_t block = quad_block_alloc(assets.arena, cloud_block_size);
    commands.spawn(WeatherCloud{settings, block}, MeshTag{block},
                   MeshInstance{quad_block_for(assets.quad_meshes, assets.meshes, cloud_capacity)},
                   MeshMaterial{assets.materials.add({surface, assets.arena.buffer()})}, NotShadowCaster{},
                   NoFrustumCulling{}, Name{"weather"});
}

void update_weather(const Weather& weather, Query<Entity, const WeatherCloud, Transform, MeshPieces*> clouds,
                    Query<const GlobalTransform, With<OrbitCamera>> cameras, const GameClock& clock,
                    const Install* install, WeatherCache& cache, CloudAssets assets, const NothingShown* unseen,
                    Commands commands) {
    if (unseen) return;
    const RowLook* look = cache.look_of(weather.row, install);
    // While a new row is being read the old cloud stays as it was, neither moved nor refilled.
    if (!look) return;
    // A kind named by the row wins over the weather's: a row of snow falls as snow even if the
    // weather says rain.
    const CloudSettings settings{look->kind.value_or(weather.kind), weather.tint, weather.row, weather.texture};
    const bool is_falling = weather.amount > 0.0f && settings.kind != WeatherKind::Clear;
    const GlobalTransform* eye = cameras.first();

    if (const auto current = clouds.first()) {
        auto [entity, cloud, transform, pieces] = *current;
        if (is_falling && cloud.settings == settings) {
            // Without a camera the cloud is kept but not updated.
            if (!eye) return;
            transform.translation = eye->translation();
            std::vector<Quad> quads = cloud_quads(weather, *look, *eye, clock.elapsed());
            // Never grows the list, only cuts what would not fit in the block.
            quads.resize(std::min<std::size_t>(quads.size(), cloud_capacity));
            write_quad_block(assets.arena, cloud.block, cloud_capacity, quads);
            // A cloud thinned by the weather's strength leaves most of its slots empty: a light snow fills about one
            // in seven.
            MeshPieces live{{live_quads_piece(static_cast<std::uint32_t>(quads.size()), quad_corners_box(quads),
                                              transform.matrix())}};
            // A cloud is spawned without pieces, so its first update inserts them and later ones
            // overwrite them in place.
            if (pieces) {
                *pieces = std::move(live);
            } else {
                commands.entity(entity).insert(std::move(live));
            }
            return;
        }
        // Reached when nothing falls any more or the settings have changed.
        quad_block_free(assets.arena, cloud.block, cloud_block_size);
        commands.despawn(entity);
    }
    // Also follows the removal above, so a new cloud can replace the old one in the same update if
    // its picture is already loaded.
    if (is_falling && eye && install) spawn_cloud(commands, assets, cache, *install, settings, *look);
}

} // namespace

std::string_view debug_form(WeatherKind kind) {
    // Indexed by the enum's value, so the names must keep the order of `WeatherKind` and a new
    // kind needs one here.
    constexpr std::string_view names[] = {"Clear", "Rain", "Snow"};
    return names[std::to_underlying(kind)];
}

void WeatherPlugin::build(App& app) {
    // `update_weather` takes both resources by reference, so they are set up before it is added.
    app.add_plugin<MaterialsPlugin>().init_resource<Weather, WeatherCache>();
    app.add(Update, group(update_weather).in_set(RenderStep::Weather));
}

} // namespace veldra::render
