/*
 * Registers textures, models, buildings and maps with a `Content`, giving each file an id, a path
 * and a function that yields its bytes. Models and buildings are written at once, and their
 * finished bytes are kept. Textures and map files are only made when their function is called, so
 * those functions own or share all they need. Ids are settled right away in both cases, because
 * files refer to each other by them.
 */
#include "standin/content/add_files.hpp"

#include "veldra-base/fatal.hpp"
#include "veldra-base/text.hpp"

#include <fmt/format.h>

#include <memory>

namespace standin {
namespace {

using namespace veldra;

std::uint32_t main_id(Content& content, const FileName& name) {
    return name.file_id ? *name.file_id : content.allocate(name.range);
}

AllocateId allocator(Content& content, const FileName& name) {
    // Holds `content` by reference, so it must not outlive it.
    return [&content, range = name.range] { return content.allocate(range); };
}

std::uint32_t add_written(Content& content, const FileName& name, std::vector<WrittenFile> files) {
    // The first file is the main one. Its suffix is cut from the path, and the rest is the stem
    // that all the files share.
    const auto stem = strip_suffix(name.path, files.front().suffix);
    if (!stem) fatal(fmt::format("{} should end in {}", name.path, files.front().suffix));
    for (WrittenFile& file : files)
        content.add(file.file_id, std::string(*stem) + file.suffix, [bytes = std::move(file.bytes)] { return bytes; });
    return files.front().file_id;
}

} // namespace

std::uint32_t add_texture(Content& content, const FileName& name, std::function<RgbaImage()> paint,
                          TextureOptions options) {
    // An earlier texture is reused if the caller names no id or the same one. With a different id
    // the call goes on, and `Content::add` throws because the path is taken.
    if (const auto earlier = content.id_of(name.path); earlier && name.file_id.value_or(*earlier) == *earlier)
        return *earlier;
    const std::uint32_t file_id = main_id(content, name);
    content.add(file_id, name.path, [paint = std::move(paint), options] { return write_texture(paint(), options); });
    return file_id;
}

std::uint32_t add_model(Content& content, const FileName& name, Model model) {
    if (model.name.empty()) model.name = name.path;
    return add_written(content, name, write_model(std::move(model), main_id(content, name), allocator(content, name)));
}

std::uint32_t add_building(Content& content, const FileName& name, const Building& building) {
    return add_written(content, name, write_building(building, main_id(content, name), allocator(content, name)));
}

std::uint32_t add_map(Content& content, const std::string& directory, Terrain terrain,
                      const std::vector<TileId>& tiles) {
    const std::string stem = fmt::format("world/maps/{0}/{0}", ascii_lower(directory));
    // All the map's makers share one terrain instead of each holding a copy, and it lives as long
    // as the last of them.
    const auto shared = std::make_shared<const Terrain>(std::move(terrain));

    std::map<TileId, formats::WdtTile> file_ids;
    for (const TileId tile : tiles) {
        // Sites on one map may ask for the same tile.
        if (file_ids.contains(tile)) continue;
        const auto add = [&](std::string_view suffix, Bytes (*write)(const Terrain&, TileId)) {
            return content.add(IdRange::Sites, fmt::format("{}_{}_{}{}.adt", stem, tile.x, tile.y, suffix),
                               [shared, tile, write] { return write(*shared, tile); });
        };
        file_ids[tile] = {add("", write_tile_ground), add("_obj0", write_tile_objects),
                          add("_tex0", write_tile_textures)};
    }
    content.add(IdRange::Sites, stem + "_lgt.wdt", [shared] { return write_map_lights(*shared); });
    // Comes after the loop because the maker copies `file_ids`, which must be complete by then.
    return content.add(IdRange::Sites, stem + ".wdt", [shared, file_ids] { return write_map(*shared, file_ids); });
}

} // namespace standin
