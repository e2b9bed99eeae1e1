/*
 * Assembles a complete character from its race, sex, customisation choices and worn items.
 * `build_character` turns the choices into geosets and materials, lets `dress` add the items to
 * the same `Outfit`, and only then composes the skin textures, because items paint on the skin
 * too. The body is assembled with the outcome, and pieces from other model files are hung on it as
 * extras. Whatever the body itself depends on ends the build when it fails; an item or a piece
 * that fails is merely left out.
 */
#include "veldra-render/models/character.hpp"

#include "veldra-base/log.hpp"
#include "veldra-base/try.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-render/models/assembly.hpp"
#include "veldra-render/models/compositing.hpp"

#include <algorithm>
#include <array>

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::character"};

/// Innermost first, since each item's textures cover those before it. All other slots follow.
constexpr std::array dressing_order{EquipSlot::Shirt, EquipSlot::Legs,  EquipSlot::Feet,  EquipSlot::Wrists,
                                    EquipSlot::Chest, EquipSlot::Hands, EquipSlot::Waist, EquipSlot::Tabard};

/// Attachment ids of a character.
namespace point {
constexpr std::uint32_t main_hand = 1;
/// The points up to this one hold things: the shield arm and the two hands.
constexpr std::uint32_t off_hand = 2;
constexpr std::uint32_t back_main = 26;
constexpr std::uint32_t back_off = 27;
constexpr std::uint32_t back_shield = 28;
constexpr std::uint32_t large_back_left = 30;
constexpr std::uint32_t large_back_right = 31;
constexpr std::uint32_t hip_left = 32;
constexpr std::uint32_t hip_right = 33;
} // namespace point

/// What a character's choices and items add up to.
struct Outfit {
    // Starts with the geosets of the customisation, which items then override group by group.
    std::vector<data::GeosetChoice> geosets;
    CharacterPaint paint;
    std::vector<ItemAttachment> attachments{};
    std::vector<data::CollectionItemModel> collections{};

    // The latest choice for a group wins, since earlier ones are erased first: after {4, 1},
    // choosing variant 3 of group 4 leaves only {4, 3}.
    void choose_geoset(std::int32_t group, std::int32_t variant) {
        std::erase_if(geosets, [&](const data::GeosetChoice& choice) { return choice.first == group; });
        geosets.emplace_back(group, variant);
    }
};

// Defaults come first, so options that the look does not mention still have a value. Defaults {1,
// 10} and {2, 20} with the chosen {2, 25} and {7, 70} give {1, 10}, {2, 25} and {7, 70}. An option
// chosen twice keeps the later choice.
std::vector<data::OptionChoice> choices_of(const CharacterLook& look, const data::ChrModelInfo& info) {
    std::vector<data::OptionChoice> choices = data::default_customization_choices(info.options);
    for (const data::OptionChoice& chosen : look.choices) {
        const auto known = std::ranges::find(choices, chosen.first, &data::OptionChoice::first);
        if (known == choices.end()) {
            choices.push_back(chosen);
        } else {
            *known = chosen;
        }
    }
    return choices;
}

// A slot that is not listed is carried in the hand and so gets no sheath point.
CarryMode carry_mode(const CharacterLook& look, EquipSlot slot) {
    const auto entry = std::ranges::find(look.carry, slot, &std::pair<EquipSlot, CarryMode>::first);
    return entry == look.carry.end() ? CarryMode::InHand : entry->second;
}

std::optional<std::uint32_t> sheath_point(CarryMode carry, std::uint32_t hand_point) {
    // Models at higher points are worn and not held, so they stay in place when weapons are put
    // away.
    if (hand_point > point::off_hand) return std::nullopt;
    // Everything else up to `off_hand` takes the off-hand side. Carried at the hip, point 1 goes
    // to 33 and point 2 to 32.
    const bool main = hand_point == point::main_hand;
    switch (carry) {
    case CarryMode::Back: return main ? point::back_main : point::back_off;
    case CarryMode::LargeBack: return main ? point::large_back_right : point::large_back_left;
    case CarryMode::Hip: return main ? point::hip_right : point::hip_left;
    // A shield has one place on the back, whichever point it is held at.
    case CarryMode::Shield: return point::back_shield;
    case CarryMode::InHand: break;
    }
    return std::nullopt;
}

// Called once per item in dressing order. Later items replace the geosets of earlier ones, and
// their section textures are appended behind.
void put_on(Outfit& outfit, const data::ItemDisplay& item, CarryMode carry) {
    for (const auto& [group, variant] : item.geosets) {
        outfit.choose_geoset(group, variant);
    }
    // Runs after the item's own geosets, so a group that the item both sets and hides ends up at
    // variant 0.
    for (const std::int32_t group : item.hidden_geoset_groups) {
        outfit.choose_geoset(group, 0);
    }
    std::ranges::copy(item.section_textures, std::back_inserter(outfit.paint.item_sections));
    // Unlike geosets, the first cape texture found is kept.
    if (!outfit.paint.cape) outfit.paint.cape = item.cape_texture;
    for (const data::AttachedItemModel& held : item.attached) {
        outfit.attachments.push_back(
            {held.effects, held.texture, held.model, held.attachment, sheath_point(carry, held.attachment)});
    }
    std::ranges::copy(item.collections, std::back_inserter(outfit.collections));
}

void dress(Outfit& outfit, const data::GameData& data, const CharacterLook& look, std::string_view name) {
    // A copy, because the look is constant and its items are about to be sorted.
    auto items = look.items;
    // The sort key is the slot's position in `dressing_order`; a slot that is not there gets the
    // end position and comes last. The sort is stable, so such slots keep the order of the look.
    // Chest, an unlisted slot, Shirt becomes Shirt, Chest, the unlisted slot.
    std::ranges::stable_sort(items, {}, [](const auto& item) { return std::ranges::find(dressing_order, item.first); });
    for (const auto& [slot, display_id] : items) {
        if (const auto item = data.item_display(slot, display_id, look.race, look.sex)) {
            put_on(outfit, *item, carry_mode(look, slot));
        } else {
            logger.warn("{}: {} item display {}: {}", name, data::slot_name(slot), display_id, item.error().text());
        }
    }
}

/// The geosets that the customisation shows, such as horns and jewellery, gathered by their model file.
std::vector<data::CollectionItemModel> customization_pieces(const data::GameData& data,
                                                            std::span<const std::uint32_t> ids, std::string_view name) {
    std::vector<data::CollectionItemModel> pieces;
    for (const std::uint32_t id : ids) {
        const auto row = data.skinned_model(id);
        if (!row) logger.warn("{}: {}", name, row.error().text());
        // A row that names no collection file adds nothing and is passed over without a warning.
        if (!row || row->collection_file == 0) continue;

        auto piece = std::ranges::find(pieces, row->collection_file, &data::CollectionItemModel::model);
        // `insert` returns the new element's place. The old iterator may not be used after it,
        // since the vector may have moved.
        if (piece == pieces.end()) piece = pieces.insert(piece, {.model = row->collection_file});
        // Group and variant make one code, the reverse of the split done when geosets are tested:
        // with 100 codes to a group, type 5 and id 2 give 502. The product is formed in 64 bits
        // before it is narrowed.
        const std::int64_t code = std::int64_t{row->geoset_type} * data::geoset_codes_per_group + row->geoset_id;
        piece->geoset_codes.push_back(static_cast<std::uint16_t>(code));
    }
    return pieces;
}

// A piece is drawn with the character's composed textures, limited to its listed geosets.
Loaded<M2Data> assemble_piece(const Install& install, const data::CollectionItemModel& piece,
                              const TextureOverrides& textures) {
    M2Options options{.geoset_codes = piece.geoset_codes, .texture_overrides = textures, .collection = true};
    if (piece.texture) {
        // The piece's own texture takes the object slot for this piece alone. If it cannot be
        // loaded, the slot keeps whatever the character's textures had there.
        if (auto own = load_blp_cached(install.storage(), install.texture_cache, *piece.texture)) {
            options.texture_overrides[texture_type::object] = std::make_shared<DecodedTexture>(*std::move(own));
        }
    }
    return assemble_m2(install.storage(), install.texture_cache, piece.model, options);
}

// Used for both item collections and customisation pieces; `what` only tells them apart in the
// warning.
void add_pieces(M2Data& body, const Install& install, std::span<const data::CollectionItemModel> pieces,
                const TextureOverrides& textures, std::string_view what) {
    for (const data::CollectionItemModel& piece : pieces) {
        if (Loaded<M2Data> model = assemble_piece(install, piece, textures)) {
            body.extras.push_back(std::make_shared<M2Data>(*std::move(model)));
        } else {
            logger.warn("{} {}: {}", what, piece.model, model.error().text());
        }
    }
}

} // namespace

Loaded<M2Data> build_character(const Install& install, const CharacterLook& look) {
    // `install.data` is dereferenced unchecked, so the game data must be loaded by now.
    const data::GameData& data = *install.data;
    const std::string name = fmt::format("character race {} sex {}", look.race, look.sex);

    const auto info = data.chr_model(look.race, look.sex);
    if (!info) return load_failure(fmt::format("{}: {}", name, info.error().text()));
    const auto parts = data.customization_parts(choices_of(look, *info));
    if (!parts) return load_failure(fmt::format("{}: {}", name, parts.error().text()));

    Outfit outfit{parts->geosets, {.materials = parts->materials}};
    // Must come before the textures are composed and the options filled in, as both read what the
    // items added to the outfit.
    dress(outfit, data, look, name);

    // The display row gives the body's model file, its remaining skin textures and its scale, so
    // there is no body without it.
    const auto display = data.creature_display(info->display_id);
    if (!display) {
        return load_failure(fmt::format("{}: display {}: {}", name, info->display_id, display.error().text()));
    }
    const TextureOverrides textures =
        compose_character_textures(install.storage(), install.texture_cache, *info, outfit.paint, name);
    const M2Options options{
        .geosets = outfit.geosets, .skin_textures = display->textures, .texture_overrides = textures};
    VELDRA_TRY(M2Data body, assemble_m2(install.storage(), install.texture_cache, display->model_file, options));

    const auto custom_pieces = customization_pieces(data, parts->skinned_models, name);
    // The pieces get the same textures as the body, so skin that shows on them matches it.
    add_pieces(body, install, outfit.collections, textures, name + ": item collection");
    add_pieces(body, install, custom_pieces, textures, name + ": collection");
    body.display_id = info->display_id;
    body.scale = display->scale;
    // Held models are only listed here with their points, unlike the collections, which are
    // assembled above. The outfit is not used after this, so its list can be moved.
    body.item_attachments = std::move(outfit.attachments);
    return body;
}

} // namespace veldra::render
