/*
 * Builds the lighting of one map from the light tables and evaluates it for a position, a time of
 * day and a slot. zone_lights first collects the map's lights, then the parameter set ids they
 * name, and only then the keys of those sets, which it sorts by time. Sampling works on that
 * finished LightSet and changes nothing in it: the keys around the given time are interpolated
 * within each set, and the sets of local lights are then blended over the global one, weakest
 * first. The column tables drive both reading and blending.
 */
#include "veldra-data/light.hpp"

#include "veldra-base/math.hpp"
#include "veldra-base/text.hpp"
#include "veldra-data/caches.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace veldra::data {
namespace {

/// The `Light` row that serves a map without a global light of its own.
constexpr std::uint32_t default_light_id = 1;
/// `FogEnd` is stored in inches, and a world unit is a yard.
constexpr float fog_units_per_world_unit = 36.0f;
/// Keeps a light with a hard edge from dividing by zero, in world units.
constexpr float min_falloff_width = 0.001f;
/// The weight from which a local light's skybox replaces the map's.
constexpr float skybox_weight = 0.5f;

// Ties a member of LightValues to its table column, so that read_key and lerp loop over the same
// lists. A new member must join one of the lists, or lerp returns its default instead of a blend.
struct ColorColumn {
    Vec3 LightValues::* value;
    std::string_view column;
};

constexpr ColorColumn color_columns[] = {
    {&LightValues::direct, "DirectColor"},
    {&LightValues::ambient, "AmbientColor"},
    {&LightValues::sky_top, "SkyTopColor"},
    {&LightValues::sky_middle, "SkyMiddleColor"},
    {&LightValues::sky_band1, "SkyBand1Color"},
    {&LightValues::sky_band2, "SkyBand2Color"},
    {&LightValues::sky_smog, "SkySmogColor"},
    {&LightValues::sky_fog, "SkyFogColor"},
    {&LightValues::sun, "SunColor"},
    {&LightValues::ocean_close, "OceanCloseColor"},
    {&LightValues::ocean_far, "OceanFarColor"},
    {&LightValues::river_close, "RiverCloseColor"},
    {&LightValues::river_far, "RiverFarColor"},
};

struct NumberColumn {
    float LightValues::* value;
    std::string_view column;
};

/// The values that a `LightParams` row gives to all keys of its set.
constexpr NumberColumn all_day_columns[] = {
    {&LightValues::water_shallow_alpha, "WaterShallowAlpha"},
    {&LightValues::water_deep_alpha, "WaterDeepAlpha"},
    {&LightValues::ocean_shallow_alpha, "OceanShallowAlpha"},
    {&LightValues::ocean_deep_alpha, "OceanDeepAlpha"},
    {&LightValues::glow, "Glow"},
};

// Read from each LightData row, unlike the all-day values. Only fog_end is a length, which
// read_key converts after its loop.
constexpr NumberColumn fog_columns[] = {
    {&LightValues::fog_end, "FogEnd"},
    {&LightValues::fog_scaler, "FogScaler"},
    {&LightValues::fog_density, "FogDensity"},
};

ZoneLight read_light(Db2Row row) {
    ZoneLight light{
        .id = row.id(),
        .falloff_start = row.real_or("GameFalloffStart", 0.0f),
        .falloff_end = row.real_or("GameFalloffEnd", 0.0f),
    };
    // The last argument picks the element of an array column, here one parameter set per slot.
    for (std::size_t slot = 0; slot < light.params.size(); ++slot)
        light.params[slot] = row.u32_or("LightParamsID", 0, slot);
    for (int axis = 0; axis < 3; ++axis)
        light.position[axis] = row.real_or("GameCoords", 0.0f, axis);
    return light;
}

std::vector<ZoneLight> read_lights(const Db2Table& table, std::uint32_t map_id) {
    std::vector<ZoneLight> lights;
    for (const Db2Row row : table.rows_where("ContinentID", map_id))
        lights.push_back(read_light(row));
    // Local lights alone leave the places between them without a base, so the default row joins
    // them. If the table lacks that row too, the list stays as it is and may be empty.
    if (std::ranges::none_of(lights, &ZoneLight::is_global)) {
        if (const auto fallback = table.find(default_light_id)) lights.push_back(read_light(*fallback));
    }
    return lights;
}

// Gives a skybox only when the parameter row leads to a skybox row and that row names a file; a
// gap at either step means none.
std::optional<Skybox> read_skybox(Db2Row params, const Db2Table& skyboxes) {
    const auto row = skyboxes.find(params.reference("LightSkyboxID"));
    const auto file = row ? row->reference("SkyboxFileDataID") : std::nullopt;
    return file ? std::optional(Skybox{*file, row->u32_or("Flags", 0)}) : std::nullopt;
}

// Copies the all-day values into every key of the set, so interpolating between two keys leaves
// them as they are. Without a parameter row they keep the defaults of LightValues, such as 0.5 for
// water_shallow_alpha.
LightKey read_key(Db2Row row, std::optional<Db2Row> params) {
    LightValues values;
    if (params) {
        for (const auto& [value, column] : all_day_columns)
            values.*value = params->real_or(column, values.*value);
    }
    for (const auto& [value, column] : color_columns) {
        const std::uint32_t rgb = row.u32_or(column, 0);
        // Red is in the highest of the three bytes: 0xFF8000 gives 255, 128 and 0, so about (1.0,
        // 0.5, 0.0).
        values.*value = Vec3(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF) / 255.0f;
    }
    for (const auto& [value, column] : fog_columns)
        values.*value = row.real_or(column, 0.0f);
    // A stored 36000 becomes 1000 world units.
    values.fog_end /= fog_units_per_world_unit;
    // The remainder keeps the time below a full day, as time_until needs: 2880 becomes 0.
    return {row.u32_or("Time", 0) % half_minutes_per_day, values};
}

// Counts forward from one time to the other, past midnight if need be: from 2700 to 180 is (180 +
// 2880 - 2700) % 2880 = 360. Adding the day before subtracting keeps the unsigned value from
// wrapping. Equal times give 0, not a whole day.
std::uint32_t time_until(std::uint32_t from, std::uint32_t to) {
    return (to + half_minutes_per_day - from) % half_minutes_per_day;
}

/// 1 inside the light's core, falling to 0 at its edge.
float weight_at(const ZoneLight& light, Vec3 position) {
    const float away = glm::distance(position, light.position);
    if (away <= light.falloff_start) return 1.0f;
    // Written as a negation so that a NaN distance or edge also ends here with 0.
    if (!(away < light.falloff_end)) return 0.0f;
    // With a core of 10 and an edge at 30, a distance of 15 gives (30 - 15) / 20 = 0.75.
    return (light.falloff_end - away) / std::max(light.falloff_end - light.falloff_start, min_falloff_width);
}

// Points into the params map of the LightSet it came from, so it must not outlive that set or a
// change to the map.
struct WeightedParams {
    const LightParamsInfo* params;
    float weight;
};

/// The parameter sets of the local lights in reach, weakest first.
std::vector<WeightedParams> local_params(const LightSet& set, Vec3 position, std::size_t slot) {
    std::vector<WeightedParams> reached;
    for (const ZoneLight& light : set.lights) {
        // Global lights get 0 here because the callers handle them separately as the base.
        const float weight = light.is_global() ? 0.0f : weight_at(light, position);
        // A set without keys has no entry in the map, so its light is left out even when it is in
        // reach.
        const LightParamsInfo* params = weight > 0.0f ? find_value(set.params, light.slot_params(slot)) : nullptr;
        if (params) reached.push_back({params, weight});
    }
    // Callers rely on this order: sample blends the strongest last, and params_at takes it from
    // the back. Lights of equal weight keep their order in the set.
    std::ranges::stable_sort(reached, {}, &WeightedParams::weight);
    return reached;
}

} // namespace

// Does not clamp t; the callers here pass shares from 0 to 1.
LightValues lerp(const LightValues& from, const LightValues& to, float t) {
    LightValues values;
    const auto blend = [&](const auto& columns) {
        for (const auto& [value, column] : columns)
            values.*value = from.*value + (to.*value - from.*value) * t;
    };
    blend(all_day_columns);
    blend(color_columns);
    blend(fog_columns);
    return values;
}

// Finds the keys on either side of the time and treats the day as a circle. With keys at 600 and
// 1800, time 2400 lies 600 into the span of 1680 from 1800 round to 600, so t is about 0.36. The
// keys must be sorted and not empty, since front and back are read unchecked.
LightValues LightParamsInfo::sample(std::uint32_t time) const {
    time %= half_minutes_per_day;
    const auto later = std::ranges::upper_bound(keys, time, {}, &LightKey::time);
    const LightKey& previous = later == keys.begin() ? keys.back() : *(later - 1);
    const LightKey& next = later == keys.end() ? keys.front() : *later;
    const std::uint32_t span = time_until(previous.time, next.time);
    // Happens when all keys share one time, as with a single key; dividing by the span would then
    // be 0 / 0.
    if (span == 0) return previous.values;
    return lerp(previous.values, next.values,
                static_cast<float>(time_until(previous.time, time)) / static_cast<float>(span));
}

// Starts from the first global light whose set has keys and passes over global lights without one.
// The result is empty only if no local light reaches the position either.
std::optional<LightValues> LightSet::sample(Vec3 position, std::uint32_t time, std::size_t slot) const {
    std::optional<LightValues> values;
    const auto base = std::ranges::find_if(
        lights, [&](const ZoneLight& light) { return light.is_global() && params.contains(light.slot_params(slot)); });
    if (base != lights.end()) values = params.at(base->slot_params(slot)).sample(time);
    // Each blend shrinks the share of what came before: weights 0.25 and 0.75 leave the base 0.75
    // * 0.25 = 0.1875. Without a base, the weakest local light is taken in full and becomes the
    // base for the rest.
    for (const auto [local, weight] : local_params(*this, position, slot))
        values = values ? lerp(*values, local->sample(time), weight) : local->sample(time);
    return values;
}

std::optional<Skybox> LightSet::params_at(Vec3 position, std::size_t slot) const {
    const std::vector<WeightedParams> reached = local_params(*this, position, slot);
    // Skyboxes are not blended, so one light decides. A strong enough local light decides even
    // when its set has no skybox; the map's is not used then.
    if (!reached.empty() && reached.back().weight >= skybox_weight) return reached.back().params->skybox;
    const auto global = std::ranges::find_if(lights, &ZoneLight::is_global);
    const LightParamsInfo* governing = global == lights.end() ? nullptr : find_value(params, global->slot_params(slot));
    return governing ? governing->skybox : std::nullopt;
}

DataResult<LightSet> GameData::zone_lights(std::uint32_t map_id) const {
    VELDRA_TRY(const auto all_lights, table("Light"));
    VELDRA_TRY(const auto all_params, table("LightParams"));
    // Not wrapped in VELDRA_TRY: without this table the lights still load, just with no skyboxes.
    const auto skyboxes = table("LightSkybox");
    VELDRA_TRY(const auto all_keys, table("LightData"));

    LightSet set{.map_id = map_id, .lights = read_lights(*all_lights, map_id)};
    HashSet<std::uint32_t> named;
    for (const ZoneLight& light : set.lights)
        named.insert(light.params.begin(), light.params.end());
    // 0 marks an empty slot, not a parameter set.
    named.erase(0);

    for (const Db2Row row : all_keys->rows()) {
        // The map entry is created with its first key, so a named set without LightData rows gets
        // none. That keeps the rule that keys is never empty.
        if (const std::uint32_t id = row.u32_or("LightParamID", 0); named.contains(id))
            set.params[id].keys.push_back(read_key(row, all_params->find(id)));
    }
    for (auto& [id, params] : set.params) {
        params.id = id;
        // LightParamsInfo::sample does a binary search by time, so this must happen before the set
        // is returned.
        std::ranges::stable_sort(params.keys, {}, &LightKey::time);
        if (const auto row = all_params->find(id); row && skyboxes) params.skybox = read_skybox(*row, **skyboxes);
    }
    return set;
}

// Scans the table for the first row whose directory matches without regard to ASCII case, and
// skips rows that have no directory.
DataResult<std::uint32_t> GameData::map_id(std::string_view directory) const {
    VELDRA_TRY(const auto maps, table("Map"));
    for (const Db2Row row : maps->rows()) {
        if (const auto name = row.string("Directory"); name && equals_ignore_ascii_case(*name, directory))
            return row.id();
    }
    return std::unexpected(DataError{DataError::NotInListfile{fmt::format("map directory '{}'", directory)}});
}

} // namespace veldra::data
