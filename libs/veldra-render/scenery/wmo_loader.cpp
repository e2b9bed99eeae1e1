/*
 * Reads a building's root file and all that hangs on it into one PreparedWmo, which is filled step
 * by step. The root comes first, because it names the groups and textures, and the geometry last,
 * because it needs the groups. A failure after the root costs only the piece concerned.
 */
#include "veldra-render/scenery/wmo_loader.hpp"

#include "veldra-base/log.hpp"
#include "veldra-base/try.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-data/game_data.hpp"

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::wmo"};

// Flags of a material.
constexpr std::uint32_t clamps_u = 0x40;
constexpr std::uint32_t clamps_v = 0x80;

// Adds an entry even for a group that fails, so that positions in the list still match the root's
// group ids.
void load_groups(PreparedWmo& wmo, const casc::CascStorage& storage) {
    for (const std::uint32_t file : wmo.data.root.group_file_ids) {
        auto group = parse_game_file<formats::WmoGroup>(storage, file, fmt::format("group {}", file));
        if (!group) logger.warn("{}: {}", wmo.display_name, group.error().text());
        wmo.data.groups.push_back(group ? std::optional(*std::move(group)) : std::nullopt);
    }
}

/// The first material that names a texture decides how it wraps.
void load_textures(PreparedWmo& wmo, const Install& install) {
    TexturesByFile textures;
    for (const formats::WmoMaterial& material : wmo.data.root.materials) {
        for (const std::uint32_t file : {material.texture1, material.texture2, material.texture3}) {
            // An id of 0 stands for an unused texture slot.
            if (file == 0 || textures.contains(file)) continue;
            auto texture = load_texture_keep_compressed(install.storage(), install.texture_cache, file);
            if (!texture) {
                logger.warn("{}: texture {}: {}", wmo.display_name, file, texture.error().text());
                continue;
            }
            // The flags ask for clamping, so a set bit turns wrapping off: 0x40 alone clamps u and
            // leaves v repeating.
            texture->wrap_u = (material.flags & clamps_u) == 0;
            texture->wrap_v = (material.flags & clamps_v) == 0;
            textures.emplace(file, *std::move(texture));
        }
    }
    wmo.textures = texture_images(textures);
}

void load_liquids(PreparedWmo& wmo, const data::GameData& tables) {
    for (const std::optional<formats::WmoGroup>& group : wmo.data.groups) {
        if (!group || !group->liquid) continue;
        // The type depends on the root's flags as well as on the group, so both must have been
        // read.
        auto type = tables.liquid_type(formats::wmo_liquid_type(wmo.data.root.flags, *group));
        if (!type) {
            logger.warn("WMO {}: {}", wmo.data.fdid, type.error().text());
        } else if (std::optional<Mesh> mesh = wmo_liquid_mesh(*group->liquid)) {
            wmo.liquids.push_back({*std::move(mesh), *std::move(type)});
        }
    }
}

} // namespace

Loaded<PreparedWmo> load_wmo(const Install& install, std::uint32_t fdid) {
    const casc::CascStorage& storage = install.storage();
    PreparedWmo wmo;
    wmo.data.fdid = fdid;
    wmo.data.name = storage.path_for_file_id(fdid);
    wmo.display_name = wmo.data.name.value_or(fmt::format("WMO {}", fdid));
    // Returns the error to the caller at once; the display name is set before this because the
    // parse takes it.
    VELDRA_TRY(wmo.data.root, parse_game_file<formats::WmoRoot>(storage, fdid, wmo.display_name));

    load_groups(wmo, storage);
    load_textures(wmo, install);
    load_liquids(wmo, *install.data);
    wmo.surfaces = wmo_surfaces(wmo.data);
    wmo.collision = wmo_collision_triangles(wmo.data);
    return wmo;
}

} // namespace veldra::render
