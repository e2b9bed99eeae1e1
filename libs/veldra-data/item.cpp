/*
 * Resolves items into the models, textures and geosets that show them. `item_appearance` leads
 * from an item to its slot and display id; `item_display` turns that id into everything a wearer
 * of a given race and gender needs, while `item_model_files` takes the first files without regard
 * to a wearer. Where one resource stands for several files, `best_file` ranks them by
 * `component_score`. Array positions in the `ItemDisplayInfo` row tie things together: a model's
 * position also selects its material, its type and its attachment point.
 */
#include "veldra-data/item.hpp"

#include "veldra-data/caches.hpp"

#include <algorithm>
#include <array>

namespace veldra::data {
namespace {

/// The `ModelType` of a model that joins the body.
constexpr std::int64_t collection_model_type = 1;
/// How many attachments an `ItemVisuals` row has a model for.
constexpr std::uint32_t item_visual_attachments = 5;

std::optional<EquipSlot> slot_of(std::int64_t inventory_type) {
    using enum EquipSlot;
    // Several inventory types share a slot. Those without one, including the 0 that
    // `item_appearance` passes for a missing type, give nothing.
    switch (inventory_type) {
    case 1: return Head;
    case 3: return Shoulders;
    case 4: return Shirt;
    case 5:
    case 20: return Chest;
    case 6: return Waist;
    case 7: return Legs;
    case 8: return Feet;
    case 9: return Wrists;
    case 10: return Hands;
    case 13:
    case 15:
    case 17:
    case 21:
    case 25:
    case 26: return MainHand;
    case 14: return Shield;
    case 16: return Back;
    case 19: return Tabard;
    case 22:
    case 23: return OffHand;
    default: return std::nullopt;
    }
}

/// The character's geoset groups that the elements of an item's geoset arrays stand for.
std::vector<std::int32_t> geoset_groups(EquipSlot slot) {
    using enum EquipSlot;
    // The order matters: element i of the result belongs to element i of the row's `GeosetGroup`
    // and `AttachmentGeosetGroup` arrays. For `Legs`, element 1 concerns group 9.
    switch (slot) {
    case Shirt:
    case Chest: return {8, 10, 13, 22};
    case Waist: return {18};
    case Legs: return {11, 9, 13};
    case Feet: return {5, 20};
    case Hands: return {4};
    case Back: return {15};
    case Tabard: return {12};
    default: return {};
    }
}

/// The attachment id on the character of an item's model number `position`.
std::uint32_t attachment_point(EquipSlot slot, std::size_t position) {
    using enum EquipSlot;
    switch (slot) {
    case Head: return 11;
    // Shoulder items have a model per side, told apart by position.
    case Shoulders: return position == 0 ? 6 : 5;
    case OffHand: return 2;
    case Shield: return 0;
    default: return 1;
    }
}

/// Whom a file is wanted for. Only models have a position.
struct Wearer {
    std::uint32_t race = 0;
    std::uint32_t gender = 0;
    // Left empty for textures, which makes `component_score` stop after race and gender.
    std::optional<std::int64_t> position;
};

/// How well a file suits the wearer: the race outweighs the gender, and that the position.
int component_score(Db2Row component, const Wearer& wearer, bool has_rivals) {
    // Lies below every other result, the lowest of which is -1, so such a file is chosen only when
    // all its rivals are ruled out too.
    constexpr int made_for_another = -100;
    int score = 0;
    // A `RaceID` that is missing or not positive rules nothing out; unless it equals the wearer's
    // race, it just earns no points.
    if (const auto race = component.integer("RaceID"); race == wearer.race) {
        score += 8;
    } else if (race > 0) {
        return made_for_another;
    }
    // Only 0 and 1 bind a file to a gender. Any other value, or none, suits both without earning
    // points.
    if (const auto gender = component.integer("GenderIndex"); gender == wearer.gender) {
        score += 4;
    } else if (gender == 0 || gender == 1) {
        return made_for_another;
    }
    if (!wearer.position) return score;
    const auto position = component.integer("PositionIndex");
    if (position == wearer.position) return score + 2;
    // A file for another position loses a point only if there is a choice. With race and gender
    // matching, the right position scores 8 + 4 + 2 = 14, a wrong one 11 among rivals and 12
    // alone.
    return position >= 0 && has_rivals ? score - 1 : score;
}

/// The last of the best-suited files, of which there is at least one.
std::uint32_t best_file(std::span<const std::uint32_t> files, const Db2Table& components, const Wearer& wearer) {
    // `std::ranges::max` returns the first of equal elements, so the reversed view yields the last
    // in table order: scores 4, 12, 12 pick the third file. Callers must rule out an empty list
    // first.
    return std::ranges::max(files | std::views::reverse, {}, [&](std::uint32_t file) {
        const auto component = components.find(file);
        // A file without a component row scores 0, which beats one made for another race or
        // gender.
        return component ? component_score(*component, wearer, files.size() > 1) : 0;
    });
}

/// A model resource of an `ItemDisplayInfo` row.
struct ModelResource {
    std::size_t position = 0;
    std::uint32_t id = 0;
};

std::vector<ModelResource> model_resources(Db2Row display) {
    std::vector<ModelResource> resources;
    const auto ids = display.int_array("ModelResourcesID").value_or(std::vector<std::int64_t>());
    for (std::size_t position = 0; position < ids.size(); ++position) {
        // Empty entries are skipped but the others keep their original position: the ids 0, 77
        // give one resource at position 1, not 0.
        if (ids[position] > 0) resources.push_back({position, static_cast<std::uint32_t>(ids[position])});
    }
    return resources;
}

/// A texture that cannot be looked up is not worth losing its model for.
std::optional<std::uint32_t> model_texture(const GameData& data, Db2Row display, std::size_t position,
                                           const Wearer& wearer) {
    const auto resource = display.reference("ModelMaterialResourcesID", position);
    if (!resource) return std::nullopt;
    // An error from the lookup and a resource without files both end as no texture.
    return data.material_texture(static_cast<std::int32_t>(*resource), wearer.race, wearer.gender)
        .value_or(std::nullopt);
}

std::vector<GeosetChoice> body_geosets(Db2Row display, EquipSlot slot) {
    std::vector<GeosetChoice> geosets;
    const std::vector<std::int32_t> groups = geoset_groups(slot);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // An element without a reference leaves that group alone. Otherwise the choice is one
        // above the stored number, so 2 selects 3.
        if (const auto value = display.reference("GeosetGroup", i))
            geosets.emplace_back(groups[i], static_cast<std::int32_t>(*value + 1));
    }
    return geosets;
}

std::vector<std::uint16_t> collection_codes(Db2Row display, EquipSlot slot) {
    std::vector<std::uint16_t> codes;
    for (const std::int32_t group : geoset_groups(slot)) {
        // `codes.size()` is the index of the current group, since each pass adds exactly one code.
        // Unlike in `body_geosets`, a missing reference still counts, as variant 0 + 1 = 1.
        const std::uint32_t variant = display.reference("AttachmentGeosetGroup", codes.size()).value_or(0) + 1;
        codes.push_back(static_cast<std::uint16_t>(group * geoset_codes_per_group + variant));
    }
    return codes;
}

DataResult<std::vector<std::int32_t>> groups_under_helmet(const GameData& data, Db2Row display, const Wearer& wearer) {
    std::vector<std::int32_t> groups;
    // The array has one element for gender 0 and one for the other; without a reference the helmet
    // hides nothing.
    const auto visibility = display.reference("HelmetGeosetVis", wearer.gender == 0 ? 0 : 1);
    if (!visibility) return groups;
    VELDRA_TRY(const auto helmets, data.table("HelmetGeosetData"));
    for (const Db2Row row : helmets->rows_where("HelmetGeosetVisDataID", *visibility)) {
        const bool applies = row.integer("RaceID") == wearer.race || row.integer("RaceBitSelection").value_or(0) != 0;
        // A row that applies but names no group is passed over.
        if (const auto group = row.integer("HideGeosetGroup"); applies && group)
            groups.push_back(static_cast<std::int32_t>(*group));
    }
    return groups;
}

DataResult<void> add_section_textures(const GameData& data, std::uint32_t display_id, const Wearer& wearer,
                                      ItemDisplay& item) {
    VELDRA_TRY(const auto materials, data.table("ItemDisplayInfoMaterialRes"));
    for (const Db2Row row : materials->rows_where("ItemDisplayInfoID", display_id)) {
        const std::int32_t resource = row.i32_or("MaterialResourcesID", 0);
        // Here a failed lookup fails the whole item, unlike in `model_texture`. A resource that
        // merely has no files adds no section.
        VELDRA_TRY(const auto texture, data.material_texture(resource, wearer.race, wearer.gender));
        if (texture) item.section_textures.emplace_back(row.i32_or("ComponentSection", 0), *texture);
    }
    return {};
}

} // namespace

std::string_view slot_name(EquipSlot slot) {
    // Must follow the order of `EquipSlot`, whose values index it. `at` throws for a value past
    // the end.
    constexpr auto names =
        std::to_array<std::string_view>({"Head", "Shoulders", "Shirt", "Chest", "Waist", "Legs", "Feet", "Wrists",
                                         "Hands", "Back", "Tabard", "MainHand", "OffHand", "Shield"});
    return names.at(std::to_underlying(slot));
}

DataResult<ItemAppearanceInfo> GameData::item_appearance(std::uint32_t item_id) const {
    VELDRA_TRY(const Db2Row item, required_row("Item", item_id));
    const auto slot = slot_of(item.integer("InventoryType").value_or(0));
    // The item exists but cannot be worn. The table name in the error tells this apart from a
    // missing `Item` row.
    if (!slot) return no_row("Item (wearable)", item_id);

    VELDRA_TRY(const auto variants, table("ItemModifiedAppearance"));
    // The variant with the lowest `OrderIndex` is the default look.
    const auto first = lowest_by(variants->rows_where("ItemID", item_id), "OrderIndex");
    // Empty both when the item has no variant and when the variant names no appearance; the two
    // end in the same error.
    const auto appearance_id = first ? first->integer("ItemAppearanceID") : std::nullopt;
    if (!appearance_id) return no_row("ItemModifiedAppearance", item_id);

    VELDRA_TRY(const Db2Row appearance, required_row("ItemAppearance", static_cast<std::uint32_t>(*appearance_id)));
    const auto display_id = appearance.integer("ItemDisplayInfoID");
    if (!display_id) return no_row("ItemAppearance", appearance.id());
    return ItemAppearanceInfo{*slot, static_cast<std::uint32_t>(*display_id)};
}

DataResult<ItemModelFiles> GameData::item_model_files(std::uint32_t display_id) const {
    VELDRA_TRY(const Db2Row display, required_row("ItemDisplayInfo", display_id));
    ItemModelFiles item{.display_id = display_id};
    for (const auto [position, resource] : model_resources(display)) {
        VELDRA_TRY(const auto models, model_files(resource));
        // A resource without files is left out, so an index into `files` need not equal the
        // model's position in the row.
        if (models.empty()) continue;
        ItemModelFile& file = item.files.emplace_back(ItemModelFile{.model = models.front()});
        if (const auto material = display.reference("ModelMaterialResourcesID", position)) {
            // A texture that fails to resolve leaves the model untextured, whereas a failure in
            // `model_files` above ends the call.
            if (const auto textures = texture_files(*material); textures && !textures->empty())
                file.texture = textures->front();
        }
    }
    return item;
}

DataResult<std::optional<std::uint32_t>> GameData::material_texture(std::int32_t resource, std::uint32_t race,
                                                                    std::uint32_t gender) const {
    VELDRA_TRY(const auto files, texture_files(static_cast<std::uint32_t>(resource)));
    // `best_file` needs at least one file, and without any the component table need not be opened.
    if (files.empty()) return std::nullopt;
    VELDRA_TRY(const auto components, table("ComponentTextureFileData"));
    return best_file(files, *components, {race, gender});
}

DataResult<std::vector<ItemVisualEffect>> GameData::item_visual_effects(std::int32_t visual_id) const {
    std::vector<ItemVisualEffect> effects;
    if (visual_id == 0) return effects;

    VELDRA_TRY(const auto listed, table("ItemVisualsXEffect"));
    for (const Db2Row row : listed->rows_where("ItemVisualsID", visual_id)) {
        // A missing subclass is read as -1 and so means any weapon. Rows for a certain subclass
        // are dropped, because the weapon is not known here.
        const bool for_any_weapon = row.integer("DisplayWeaponSubclassID").value_or(-1) < 0;
        const auto attachment = row.reference("AttachmentID");
        const auto model = row.reference("AttachmentModelFileID");
        if (for_any_weapon && attachment && model)
            effects.push_back({*attachment - 1, *model, row.positive_or("Scale", 1.0f)});
    }
    // `ItemVisuals` is consulted only if no row above yielded an effect; the two sources are not
    // mixed.
    if (!effects.empty()) return effects;

    VELDRA_TRY(const auto visuals, table("ItemVisuals"));
    if (const auto visual = visuals->find(visual_id)) {
        for (std::uint32_t attachment = 0; attachment < item_visual_attachments; ++attachment) {
            // The array index is itself the attachment, with no shift, and the scale stays at its
            // default of 1.
            if (const auto model = visual->reference("ModelFileID", attachment))
                effects.push_back({attachment, *model});
        }
    }
    return effects;
}

DataResult<ItemDisplay> GameData::item_display(EquipSlot slot, std::uint32_t display_id, std::uint32_t race,
                                               std::uint32_t gender) const {
    VELDRA_TRY(const Db2Row display, required_row("ItemDisplayInfo", display_id));
    const Wearer wearer{race, gender};
    // A negative visual becomes 0, which means no effects. A failed lookup also yields none, so
    // the item is still shown.
    const auto effects =
        item_visual_effects(std::max(display.i32_or("ItemVisual", 0), 0)).value_or(std::vector<ItemVisualEffect>());

    ItemDisplay item{.geosets = body_geosets(display, slot)};
    for (const auto [position, resource] : model_resources(display)) {
        VELDRA_TRY(const auto files, model_files(resource));
        if (files.empty()) continue;
        // Asked for only once a model has files. Later passes get the table from the cache.
        VELDRA_TRY(const auto components, table("ComponentModelFileData"));
        // The position takes part in the ranking here, so the two shoulder models can get
        // different files from the same resource.
        const std::uint32_t model = best_file(files, *components, {race, gender, position});
        const auto texture = model_texture(*this, display, position, wearer);
        // A model that joins the body needs geoset codes instead of an attachment point, and the
        // effects are given only to attached models.
        if (display.integer("ModelType", position) == collection_model_type) {
            item.collections.push_back({collection_codes(display, slot), texture, model});
        } else {
            item.attached.push_back({effects, texture, model, attachment_point(slot, position)});
        }
    }

    // Set apart from the loop because a cape's texture does not depend on a model being listed; it
    // is taken from element 0.
    if (slot == EquipSlot::Back) item.cape_texture = model_texture(*this, display, 0, wearer);
    if (slot == EquipSlot::Head) {
        VELDRA_TRY(item.hidden_geoset_groups, groups_under_helmet(*this, display, wearer));
    }
    VELDRA_CHECK(add_section_textures(*this, display_id, wearer, item));
    return item;
}

} // namespace veldra::data
