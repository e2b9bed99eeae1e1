/*
 * Builds the site, sky and table content once for the whole suite and checks it by reading it back
 * through the format parsers and the game data layer. Two tests make single map files with file()
 * and parse them directly. The other three first call open(), which puts the tables into a memory
 * storage that data then reads. Most checks start from the start point, water level or hour of a
 * site row and look up what the content holds there.
 */
#include "course/site.hpp"
#include "standin/content/content.hpp"
#include "standin/content/sites/moods.hpp"
#include "standin/content/sites/sites.hpp"
#include "standin/content/sky.hpp"
#include "standin/content/tables.hpp"
#include "standin/writers/memory_storage.hpp"
#include "standin/writers/terrain.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-data/light.hpp"
#include "veldra-data/liquid.hpp"
#include "veldra-formats/adt/terrain.hpp"
#include "veldra-formats/adt/textures.hpp"
#include "veldra-formats/adt/wdt.hpp"
#include "veldra-formats/db2/table.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>

namespace standin {
namespace {

using namespace veldra;
using halvoria::course::all_sites;
using halvoria::course::Site;
using halvoria::course::site_row;

/// The sites and sky, with the tables made and the files of the listed paths, as the game reads them.
class SiteContent : public ::testing::Test {
protected:
    // GoogleTest calls this once before the suite's first test, so all tests share one content
    // object and must leave it unchanged.
    static void SetUpTestSuite() {
        content = new Content;
        add_sites(*content);
        add_sky(*content);
        add_tables(*content);
    }
    static void TearDownTestSuite() { delete content; }

    /// Makes the files that `wanted` picks, and opens them with the tables.
    void open(const std::function<bool(const std::string&)>& wanted) {
        std::vector<MemoryFile> files;
        for (const auto& [id, file] : content->files()) {
            const bool is_table = file.path.starts_with("dbfilesclient/");
            // A file that is not wanted keeps its id and path but gets empty bytes, and its make()
            // is never called. A predicate that returns false therefore costs only the making of
            // the tables.
            files.push_back({id, file.path, is_table || wanted(file.path) ? file.make() : Bytes{}});
        }
        for (const auto& [table, text] : content->definitions())
            definitions.write(table + ".dbd", text);
        data = data::GameData::from_storage(open_memory_storage(files), definitions.path());
    }

    // Needs no open(), since it makes the file straight from the content. The path must be one the
    // content holds, because the id found for it is dereferenced at once.
    [[nodiscard]] Bytes file(const std::string& path) const {
        return content->files().at(*content->id_of(path)).make();
    }

    // A map called abc gives world/maps/abc/abc, to which callers add ".wdt" for the map or
    // "_32_31.adt" for a tile.
    static std::string stem(const Site& site) { return fmt::format("world/maps/{0}/{0}", site.map); }

    static inline Content* content = nullptr;
    // Declared before data, so it is destroyed after it and the folder outlives whatever was
    // opened on it.
    TempFolder definitions;
    std::optional<data::GameData> data;
};

TEST_F(SiteContent, EveryStartLiesInAWholeTileOverGroundWellBelowItsLiquid) {
    for (const auto id : all_sites) {
        const Site& site = site_row(id);
        SCOPED_TRACE(site.title);
        const auto map = formats::Wdt::parse(file(stem(site) + ".wdt")).value();
        const TileId start = TileId::at(site.start_point);
        // Tiles are stored row by row with 64 to a row, so x 32, y 31 is entry 31 * 64 + 32 =
        // 2016. A root id of 0 means that the map has no tile there.
        for (const TileId tile : TileId::around(site.start_point, 1))
            EXPECT_NE(map.tiles.at(tile.y * 64 + tile.x).root_id, 0u) << tile.x << "_" << tile.y;

        const auto tile_name = fmt::format("{}_{}_{}", stem(site), start.x, start.y);
        const auto root = formats::AdtRoot::parse(file(tile_name + ".adt")).value();
        // The tile does not say how its alpha maps are stored; that is a flag of the map, so the
        // WDT has to be parsed first.
        const auto textures = formats::AdtTextures::parse(file(tile_name + "_tex0.adt"), map.big_alpha()).value();
        // A tile has 16 by 16 chunks. Both counts are asserted because the loop below uses one
        // index for the two lists.
        ASSERT_EQ(root.chunks.size(), 256u);
        ASSERT_EQ(textures.chunks.size(), 256u);
        std::optional<float> ground;
        std::size_t wet_chunk = 0;
        for (std::size_t number = 0; number < root.chunks.size(); ++number) {
            const formats::McnkChunk& chunk = root.chunks[number];
            // The 145 heights are a 9 by 9 grid of corners and an 8 by 8 grid of centres: 81 + 64.
            EXPECT_EQ(chunk.heights.size(), 145u);
            EXPECT_EQ(chunk.holes, 0u);
            EXPECT_LE(textures.chunks[number].size(), 4u);
            // Only a chunk that covers the start point gives a height, so this finds the ground
            // and also which chunk's liquid to look up.
            if (const auto height = chunk.height_at(site.start_point.x, site.start_point.y)) {
                ground = height;
                wet_chunk = number;
            }
        }
        ASSERT_TRUE(ground);
        EXPECT_LT(*ground, site.water_level - 5.0f);
        // Liquids name their chunk by its number in the tile. The end check must come before the
        // iterator is used.
        const auto liquid = std::ranges::find(root.liquids, wet_chunk, &formats::LiquidInstance::chunk);
        ASSERT_NE(liquid, root.liquids.end());
        EXPECT_FLOAT_EQ(liquid->max_height, site.water_level);
    }
}

TEST_F(SiteContent, TheMapsSpreadTheKindsOfAlphaMapsAndLayerCounts) {
    // Pairs of the map's big alpha flag and the layer's compressed flag, gathered over all sites,
    // so that no single site has to show every kind.
    std::set<std::pair<bool, bool>> kinds;
    std::set<std::size_t> layer_counts;
    for (const auto id : all_sites) {
        const Site& site = site_row(id);
        const auto map = formats::Wdt::parse(file(stem(site) + ".wdt")).value();
        const TileId start = TileId::at(site.start_point);
        // Takes the tile one step in x from the start tile, not the start tile itself.
        const auto tile = fmt::format("{}_{}_{}_tex0.adt", stem(site), start.x + 1, start.y);
        const auto textures = formats::AdtTextures::parse(file(tile), map.big_alpha()).value();
        for (const auto& layers : textures.chunks) {
            layer_counts.insert(layers.size());
            // The first layer is the base that covers the chunk, so only the layers above it have
            // an alpha map to count.
            for (const auto& layer : layers | std::views::drop(1))
                kinds.insert({map.big_alpha(), (layer.flags & formats::TextureLayer::alpha_compressed) != 0});
        }
    }
    EXPECT_TRUE(kinds.contains({false, false})) << "four-bit";
    EXPECT_TRUE(kinds.contains({true, false})) << "eight-bit";
    EXPECT_TRUE(kinds.contains({true, true})) << "compressed";
    EXPECT_TRUE(layer_counts.contains(4));
}

TEST_F(SiteContent, EverySiteHasASkyFogAndItsLiquidAtItsHour) {
    open([](const std::string&) { return false; });
    for (const auto id : all_sites) {
        const Site& site = site_row(id);
        SCOPED_TRACE(site.title);
        const auto map = data->map_id(site.map).value();
        const data::LightSet lights = data->zone_lights(map).value();
        const glm::vec3 place(site.start_point, site.water_level);
        // Light times count half minutes, 120 to the hour: 12:00 is 1440 and a full day is 2880.
        // The cast drops any fraction.
        const auto values = lights.sample(place, static_cast<std::uint32_t>(site.hour * 120), 0);
        ASSERT_TRUE(values);
        EXPECT_GT(values->sky_top.b + values->sky_top.g + values->sky_top.r, 0.1f);
        EXPECT_GT(values->fog_end, 300.0f);
        EXPECT_LT(values->fog_end, 2000.0f);
        const auto skybox = lights.params_at(place, 0);
        ASSERT_TRUE(skybox);
        // Asks the content and not the storage, where open() has left the skybox file empty.
        EXPECT_TRUE(content->contains(skybox->file));
    }
    for (const std::uint32_t liquid : {sites::water_liquid, sites::ocean_liquid, sites::magma_liquid})
        EXPECT_TRUE(data->liquid_type(liquid)) << liquid;
}

TEST_F(SiteContent, TheSitesMeetTheirOwnLightOnASharedMap) {
    open([](const std::string&) { return false; });
    const Site& city = site_row(halvoria::course::SiteId::Dirazud);
    const Site& coast = site_row(halvoria::course::SiteId::Kueste);
    // Were the maps different, differing skyboxes would say nothing about lights being chosen by
    // position.
    ASSERT_EQ(city.map, coast.map);
    const data::LightSet lights = data->zone_lights(data->map_id(city.map).value()).value();
    const auto skybox_at = [&](const Site& site) {
        return lights.params_at(glm::vec3(site.start_point, site.water_level), 0).value().file;
    };
    EXPECT_NE(skybox_at(city), skybox_at(coast));
}

TEST_F(SiteContent, TheWeatherRowsThatTheGameNamesHaveTheirKindsAndTextures) {
    open([](const std::string&) { return false; });
    const auto weather = data->table("Weather").value();
    for (const auto& [row, type] : {std::pair{3, 1}, {7, 2}, {182, 1}, {223, 1}}) {
        const auto found = weather->find(row);
        ASSERT_TRUE(found) << row;
        EXPECT_EQ(found->integer("Type"), type) << row;
        // A row without a texture falls back to file id 0, which is then looked up like any other.
        EXPECT_TRUE(content->contains(found->u32_or("EffectTextureFileDataID", 0))) << row;
    }
    for (const std::uint32_t sprite : {186220u, 186221u, 186179u, 186182u, 130629u, 130452u})
        EXPECT_TRUE(content->contains(sprite)) << sprite;
}

} // namespace
} // namespace standin
