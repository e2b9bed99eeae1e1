#include "combat/abilities.hpp"
#include "combat/ability.hpp"
#include "combat/ability_file.hpp"
#include "standin/testing/installation.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-casc/settings.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-render/audio/sound_loading.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/models/model_cache.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>

namespace standin {
namespace {

using namespace veldra;

/// The written installation, opened as the game opens it.
render::Install open_installation() {
    const ScopedEnv no_repair{"VELDRA_REPAIR", "0"};
    const ScopedEnv no_override{"WOW_DIR", std::nullopt};
    const auto settings = casc::StorageSettings::load_file(testing::installation_dir() / "home" / "veldra.toml");
    EXPECT_TRUE(settings) << settings.error().message();
    auto data = data::GameData::open(*settings);
    EXPECT_TRUE(data) << data.error().text();
    return {std::make_shared<const data::GameData>(*std::move(data))};
}

/// What the casts of the spells load: the models, with their textures, and the sound kits.
struct Shown {
    std::set<std::pair<std::uint32_t, std::uint32_t>> models;
    std::set<std::uint32_t> sounds;
};

/// Gathers every kit of the spell's visual and its missile.
void gather(const render::Install& install, std::uint32_t spell, Shown& shown) {
    const auto visual_id = install.data->spell_visual_for_spell(spell);
    ASSERT_TRUE(visual_id) << visual_id.error().text();
    const auto visual = install.data->spell_visual(*visual_id);
    ASSERT_TRUE(visual) << visual.error().text();
    EXPECT_FALSE(visual->events.empty());

    if (visual->missile) {
        shown.models.emplace(visual->missile->model, 0);
        if (visual->missile->sound_entries != 0) shown.sounds.insert(visual->missile->sound_entries);
    }
    for (const data::SpellVisualEventInfo& event : visual->events) {
        const auto kit = install.data->spell_visual_kit(event.kit_id);
        ASSERT_TRUE(kit) << kit.error().text();
        EXPECT_FALSE(kit->models.empty() && kit->sound_kits.empty() && kit->anims.empty()) << "kit " << event.kit_id;
        for (const data::KitModelAttach& model : kit->models)
            shown.models.emplace(model.model, model.texture);
        shown.sounds.insert(kit->sound_kits.begin(), kit->sound_kits.end());
    }
}

TEST(StandinAbilities, EverySpellOfAnAbilityShowsWithoutAComplaint) {
    const render::Install install = open_installation();
    ASSERT_TRUE(install.data);
    const halvoria::combat::AbilityList abilities{halvoria::combat::load_ability_file()};
    const LogCapture log;
    Shown shown;
    for (const std::uint32_t spell : halvoria::combat::ability_spells(abilities)) {
        SCOPED_TRACE(fmt::format("spell {}", spell));
        EXPECT_TRUE(install.data->spell_info(spell));
        gather(install, spell, shown);
    }
    EXPECT_GT(shown.models.size(), 10U);
    EXPECT_GT(shown.sounds.size(), 10U);
    for (const auto& [model, texture] : shown.models) {
        const auto request =
            texture != 0 ? render::ModelRequest::item_model(model, texture) : render::ModelRequest::m2(model);
        const render::ModelResult loaded = render::load_model(install, request);
        EXPECT_TRUE(loaded) << "model " << model << ": " << (loaded ? "" : loaded.error());
    }
    for (const std::uint32_t kit : shown.sounds) {
        const auto loaded = render::load_sound(*install.data, {.kit = kit}, 0.5f);
        EXPECT_TRUE(loaded) << "sound kit " << kit << ": " << (loaded ? "" : loaded.error());
    }
    EXPECT_EQ(log.complaints(), std::vector<std::string>{});
}

} // namespace
} // namespace standin
