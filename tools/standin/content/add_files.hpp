#pragma once

#include "standin/content/content.hpp"
#include "standin/writers/building.hpp"
#include "standin/writers/model.hpp"
#include "standin/writers/terrain.hpp"
#include "standin/writers/texture.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Each of these adds one thing to the installation with all the files that it is made of, and returns the FileDataID
// of the main one.

namespace standin {

/// Where a thing goes: `{IdRange::Pieces, "world/props/crate.m2"}`.
struct FileName {
    /// For the ids that have to be allocated.
    IdRange range;
    /// Of the main file, with its extension. The game takes models under character/, creature/ and item/ for figures,
    /// and offers those under world/ in the editor.
    std::string path;
    /// For a file whose id the game already names.
    std::optional<std::uint32_t> file_id;
};

/// `paint` runs later, like any maker. A path that has been added before gives the earlier texture.
std::uint32_t add_texture(Content& content, const FileName& name, std::function<veldra::RgbaImage()> paint,
                          TextureOptions options = {});

std::uint32_t add_model(Content& content, const FileName& name, Model model);

std::uint32_t add_building(Content& content, const FileName& name, const Building& building);

/// Adds "world/maps/<directory>/": the map file, its lights and the given tiles, which are made later.
std::uint32_t add_map(Content& content, const std::string& directory, Terrain terrain,
                      const std::vector<TileId>& tiles);

} // namespace standin
