/*
 * Answers from the game's tables what a character's race and sex fix, and what a list of
 * customization choices adds to it. The first goes from race and sex to a model id, and from there
 * to the texture layout and the options. The second finds the elements of each choice through an
 * index kept in `caches_` and resolves them to geosets, materials and skinned models.
 * `geoset_visible` then decides about a single submesh from (group, variant) pairs like those. A
 * table that cannot be opened ends a call with an error, while a missing column mostly falls back
 * to a default.
 */
#include "veldra-data/character.hpp"

#include "veldra-data/caches.hpp"

#include <algorithm>

namespace veldra::data {
namespace {

constexpr std::int32_t eye_glow_group = 17;
constexpr std::int32_t head_group = 32;

// The first row that matches both race and sex decides. If it has no model id, the search ends in
// the error below instead of trying later rows.
DataResult<std::uint32_t> chr_model_id(const GameData& data, std::uint32_t race, std::uint32_t sex) {
    VELDRA_TRY(const auto models, data.table("ChrRaceXChrModel"));
    for (const Db2Row row : models->rows_where("ChrRacesID", race)) {
        // A row without a value for Sex compares unequal to any number and is skipped.
        if (row.integer("Sex") != sex) continue;
        if (const auto id = row.integer("ChrModelID")) return static_cast<std::uint32_t>(*id);
        break;
    }
    // The error carries both keys in one number: race 4 and sex 1 give 41.
    return no_row("ChrRaceXChrModel", race * 10 + sex);
}

TextureLayer read_layer(Db2Row row) {
    return {
        .section_mask = row.integer("TextureSectionTypeBitMask").value_or(-1),
        .targets = {row.u32_or("ChrModelTextureTargetID", 0, 0), row.u32_or("ChrModelTextureTargetID", 0, 1)},
        .texture_type = row.u32_or("TextureType", 0),
        .layer = row.i32_or("Layer", 0),
        .blend_mode = row.u32_or("BlendMode", 0),
    };
}

// Fills in `model` in place. Without a layout row the size keeps the defaults of `ChrModelInfo`,
// 1024 by 512, and sections and layers are read all the same.
DataResult<void> read_texture_layout(const GameData& data, std::uint32_t layout_id, ChrModelInfo& model) {
    VELDRA_TRY(const auto layouts, data.table("CharComponentTextureLayouts"));
    if (const auto layout = layouts->find(layout_id)) {
        model.layout_width = layout->u32_or("Width", model.layout_width);
        model.layout_height = layout->u32_or("Height", model.layout_height);
    }

    VELDRA_TRY(const auto sections, data.table("CharComponentTextureSections"));
    for (const Db2Row row : sections->rows_where("CharComponentTextureLayoutID", layout_id)) {
        model.sections[row.i32_or("SectionType", 0)] = {row.i32_or("X", 0), row.i32_or("Y", 0), row.i32_or("Width", 0),
                                                        row.i32_or("Height", 0)};
    }

    VELDRA_TRY(const auto layers, data.table("ChrModelTextureLayer"));
    for (const Db2Row row : layers->rows_where("CharComponentTextureLayoutsID", layout_id))
        model.layers.push_back(read_layer(row));
    // Stable, so layers with the same number stay in table order.
    std::ranges::stable_sort(model.layers, {}, &TextureLayer::layer);
    return {};
}

/// Options and choices have the same three columns.
template <typename Named>
Named read_named(Db2Row row) {
    return {.name = row.string("Name_lang").value_or(""), .id = row.id(), .order = row.i32_or("OrderIndex", 0)};
}

// The id breaks ties between equal orders: (order 1, id 4) comes before (1, 9), and both come
// before (2, 3).
template <typename Named>
void sort_by_order(std::vector<Named>& list) {
    std::ranges::stable_sort(list, {}, [](const Named& named) { return std::pair(named.order, named.id); });
}

DataResult<std::vector<CustomizationOption>> read_options(const GameData& data, std::uint32_t model_id) {
    VELDRA_TRY(const auto all_choices, data.table("ChrCustomizationChoice"));
    VELDRA_TRY(const auto all_options, data.table("ChrCustomizationOption"));

    std::vector<CustomizationOption> options;
    // Leads from an option's id to its index in `options`, so that one pass over all choices is
    // enough. Choices that belong to another model's options find no entry here and are dropped.
    HashMap<std::uint32_t, std::size_t> positions;
    for (const Db2Row row : all_options->rows_where("ChrModelID", model_id)) {
        // Must come before the push_back: the current size is the index that the new option is
        // about to get.
        positions.try_emplace(row.id(), options.size());
        options.push_back(read_named<CustomizationOption>(row));
    }
    for (const Db2Row row : all_choices->rows()) {
        if (const std::size_t* position = find_value(positions, row.u32_or("ChrCustomizationOptionID", 0)))
            options[*position].choices.push_back(read_named<CustomizationChoice>(row));
    }

    for (CustomizationOption& option : options)
        sort_by_order(option.choices);
    // Must come after the choices have been handed out, since sorting moves the options away from
    // the indices in `positions`.
    sort_by_order(options);
    return options;
}

CustomizationElement read_element(Db2Row row) {
    return {
        .related_choice = row.u32_or("RelatedChrCustomizationChoiceID", 0),
        .geoset = row.u32_or("ChrCustomizationGeosetID", 0),
        .material = row.u32_or("ChrCustomizationMaterialID", 0),
        .skinned_model = row.u32_or("ChrCustomizationSkinnedModelID", 0),
    };
}

// A reference of 0 means none, so the table is not searched for it.
std::optional<Db2Row> find_unless_zero(const Db2Table& table, std::uint32_t id) {
    return id == 0 ? std::nullopt : table.find(id);
}

} // namespace

DataResult<ChrModelInfo> GameData::chr_model(std::uint32_t race, std::uint32_t sex) const {
    ChrModelInfo model{.race = race, .sex = sex};
    VELDRA_TRY(model.chr_model_id, chr_model_id(*this, race, sex));
    VELDRA_TRY(const Db2Row row, required_row("ChrModel", model.chr_model_id));
    model.display_id = row.u32_or("DisplayID", 0);
    VELDRA_CHECK(read_texture_layout(*this, row.u32_or("CharComponentTextureLayoutID", 0), model));
    VELDRA_TRY(model.options, read_options(*this, model.chr_model_id));
    return model;
}

// Parts are collected in the order of `choices`, and within a choice in table order. Nothing
// removes duplicates, so a choice listed twice adds its parts twice.
DataResult<CustomizationParts> GameData::customization_parts(std::span<const OptionChoice> choices) const {
    const auto elements_of = [this](std::uint32_t choice) {
        return caches_->customization_elements.find(*this, choice, read_element);
    };
    // A table that cannot be opened fails the call whether or not these choices would need it.
    VELDRA_CHECK(elements_of(0));
    VELDRA_TRY(const auto geosets, table("ChrCustomizationGeoset"));
    VELDRA_TRY(const auto materials, table("ChrCustomizationMaterial"));
    VELDRA_CHECK(texture_files(0));

    // The related choice may stand anywhere in the list. An element of choice 10 that is tied to
    // choice 20 counts for the choices {10, 20} or {20, 10}, but not for {10} alone.
    const auto applies = [&](const CustomizationElement& element) {
        return element.related_choice == 0 ||
               std::ranges::count(choices, element.related_choice, &OptionChoice::second) > 0;
    };
    CustomizationParts parts;
    for (const auto& [option, choice] : choices) {
        VELDRA_TRY(const auto elements, elements_of(choice));
        for (const CustomizationElement& element : elements) {
            if (!applies(element)) continue;
            // Geoset, material and skinned model are checked independently, so one element can add
            // up to three parts. A reference to a row that does not exist adds nothing.
            if (const auto geoset = find_unless_zero(*geosets, element.geoset))
                parts.geosets.emplace_back(geoset->i32_or("GeosetType", 0), geoset->i32_or("GeosetID", 0));
            if (const auto material = find_unless_zero(*materials, element.material)) {
                VELDRA_TRY(const auto files, texture_files(material->u32_or("MaterialResourcesID", 0)));
                // Only the first texture file of a material is used; a material without files is
                // left out.
                if (!files.empty())
                    parts.materials.emplace_back(material->u32_or("ChrModelTextureTargetID", 0), files.front());
            }
            // The id is passed on without a lookup, so a missing row comes to light only in
            // `skinned_model`.
            if (element.skinned_model != 0) parts.skinned_models.push_back(element.skinned_model);
        }
    }
    return parts;
}

DataResult<SkinnedModel> GameData::skinned_model(std::uint32_t id) const {
    VELDRA_TRY(const Db2Row row, required_row("ChrCustomizationSkinnedModel", id));
    return SkinnedModel{row.u32_or("CollectionsFileDataID", 0), row.i32_or("GeosetType", 0), row.i32_or("GeosetID", 0)};
}

std::vector<OptionChoice> default_customization_choices(std::span<const CustomizationOption> options) {
    std::vector<OptionChoice> choices;
    // The front choice is the one with the lowest order only if the choices are sorted, as
    // `chr_model` leaves them. An option without choices gets no pair.
    for (const CustomizationOption& option : options) {
        if (!option.choices.empty()) choices.emplace_back(option.id, option.choices.front().id);
    }
    return choices;
}

// The checks go from the particular to the general, so their order matters. The code splits by
// hundreds: 1702 is variant 2 of group 17.
bool geoset_visible(std::span<const GeosetChoice> chosen, std::uint16_t code) {
    const std::int32_t group = code / geoset_codes_per_group;
    const std::int32_t variant = code % geoset_codes_per_group;
    if (code == 0 || std::ranges::count(chosen, GeosetChoice(group, variant)) > 0) return true;
    // A choice in a group hides the group's other variants, its default included. With (3, 5)
    // chosen, 305 is drawn and 301 is not.
    if (std::ranges::count(chosen, group, &GeosetChoice::first) > 0) return false;
    // These two groups have no default: without a choice, codes such as 5 or 1701 stay hidden.
    // Code 0 has already been accepted above.
    if (group == 0 || group == eye_glow_group) return false;
    // Without a choice, 401 is drawn and 402 is not, but in group 32 it is 3202 that is drawn and
    // 3201 that is not.
    return variant == (group == head_group ? 2 : 1);
}

} // namespace veldra::data
