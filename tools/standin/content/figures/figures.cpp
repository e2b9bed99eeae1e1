/*
 * Adds the heroes, their clothes, their mounts and the polymorph creatures to the content, as
 * models, textures and the table rows that tie these together. add_figures walks the hero table: a
 * creature becomes one model with a fixed skin, while a playable hero gets a body that
 * customisation rows paint and outfit items dress. All of it goes through one Wardrobe, which
 * hands out resource numbers and writes to the TableSet shared over Content. What the lists of
 * looks leave open, such as encoding, storage, fabric and weapon, follows from an index by
 * remainder. The order counts: mounts and polymorph creatures come after the heroes and skip
 * display ids already in the table.
 */
#include "standin/content/figures/figures.hpp"

#include "combat/ability_file.hpp"
#include "race/heroes.hpp"
#include "standin/art/shapes.hpp"
#include "standin/content/add_files.hpp"
#include "standin/content/figures/paint.hpp"
#include "standin/content/tables.hpp"
#include "veldra-base/text.hpp"

#include <fmt/format.h>

#include <map>
#include <set>

namespace standin {
namespace {

using namespace figures;
using art::rgb;
using halvoria::race::Hero;

/// The one texture layout of all characters: a square body texture, cut into the sections of body.hpp.
constexpr std::uint32_t texture_layout = 1;
// In pixels, for both width and height. section_area gives fractions of the texture, which
// add_texture_layout multiplies by this.
constexpr std::uint32_t layout_side = 512;
// Joins the two ends of a body's skin: the texture layer names this target, and so do the
// customisation materials of add_character. With different numbers a chosen skin would not reach
// the layer.
constexpr std::uint32_t skin_target = 1;
/// Replaces what lies beneath.
constexpr std::uint32_t blend_replace = 1;
constexpr std::uint32_t body_texture_type = 1;
/// Material resources and helmet rows of the figures lie above any that the game names.
constexpr std::uint32_t first_resource = 700'000;
/// The display records of the characters' bodies.
constexpr std::uint32_t first_character_display = 1'000'000;

/// How a hero of a playable race looks, by its name in the hero table.
struct RaceLook {
    // Compared with the hero's name as a whole, capitals and spaces included, so a renamed hero
    // needs the same change here.
    std::string_view hero;
    Build build;
    // Two bare colours in the list are the skin and the hair, in that order; entries that also set
    // eyes or pale name their fields.
    Colors colors;
    /// The second skin that the customisation offers.
    art::Color other_skin;
};

// Hands out the same vector on each call. add_figures relies on that: it searches one call's
// result and compares the iterator with the end of another's.
const std::vector<RaceLook>& race_looks() {
    // Fields that an entry leaves out keep the defaults of Build. The entry "Mensch" sets just a
    // height of 1.85 yards, so its hips lie at the default 0.47 of that, about 0.87 yards up.
    static const std::vector<RaceLook> looks{
        {"Zwerg",
         {.height = 1.35f,
          .girth = 1.45f,
          .belly = 1.5f,
          .head = 1.15f,
          .legs = 0.36f,
          .limbs = 1.4f,
          .arm_length = 0.9f,
          .beard = true},
         {rgb(0xE0A884), rgb(0x8A4A20)},
         rgb(0xC08A68)},
        {"Gnomin",
         {.height = 1.05f, .girth = 0.9f, .head = 1.55f, .legs = 0.36f, .limbs = 0.9f, .ears = Ears::Pointed},
         {rgb(0xF0C8A8), rgb(0xE060A0)},
         rgb(0xD8B090)},
        {"Goblin",
         {.height = 1.15f,
          .girth = 0.85f,
          .belly = 1.1f,
          .head = 1.4f,
          .legs = 0.38f,
          .ears = Ears::Long,
          .big_nose = true,
          .hairless = true},
         {rgb(0x7FA040), rgb(0x202020)},
         rgb(0x98B050)},
        {"Blutelfe",
         {.height = 1.95f, .girth = 0.8f, .head = 0.95f, .legs = 0.5f, .limbs = 0.8f, .ears = Ears::Long},
         {rgb(0xF4D0B0), rgb(0xF0D070)},
         rgb(0xE0B890)},
        {"Tauren",
         {.height = 2.5f,
          .girth = 1.45f,
          .belly = 1.3f,
          .head = 1.1f,
          .legs = 0.44f,
          .limbs = 1.5f,
          .hunch = 0.2f,
          .ears = Ears::Animal,
          .horns = Horns::Curled,
          .snout = true,
          .tail = true},
         {rgb(0x8A6040), rgb(0x3A2818)},
         rgb(0xB0A090)},
        {"Orcin",
         {.height = 1.9f,
          .girth = 1.2f,
          .head = 1.0f,
          .legs = 0.46f,
          .limbs = 1.2f,
          .ears = Ears::Pointed,
          .tusks = true},
         {rgb(0x6E9848), rgb(0x181818)},
         rgb(0x8A7858)},
        {"Mensch", {.height = 1.85f}, {rgb(0xE8B898), rgb(0x6A4020)}, rgb(0xB88060)},
        {"Nachtelfe",
         {.height = 2.1f, .girth = 0.85f, .head = 0.9f, .legs = 0.52f, .limbs = 0.85f, .ears = Ears::Long},
         {rgb(0x9080C8), rgb(0x40A080)},
         rgb(0x7868B0)},
        {"Untoter",
         {.height = 1.75f, .girth = 0.75f, .belly = 0.7f, .legs = 0.47f, .limbs = 0.7f, .hunch = 0.25f},
         {rgb(0xA8B0A0), rgb(0x302830)},
         rgb(0x98A098)},
        {"Troll",
         {.height = 2.3f,
          .girth = 1.0f,
          .head = 1.0f,
          .legs = 0.5f,
          .arm_length = 1.2f,
          .hunch = 0.3f,
          .ears = Ears::Long,
          .tusks = true},
         {rgb(0x5A90B0), rgb(0xD04030)},
         rgb(0x60A090)},
        {"Draenei",
         {.height = 2.2f, .girth = 1.0f, .legs = 0.5f, .ears = Ears::Pointed, .horns = Horns::Forward, .tail = true},
         {rgb(0x90A8E0), rgb(0x202850)},
         rgb(0xB090D0)},
        {"Worgen",
         {.height = 2.15f,
          .girth = 1.3f,
          .head = 1.1f,
          .legs = 0.45f,
          .limbs = 1.3f,
          .arm_length = 1.15f,
          .hunch = 0.45f,
          .ears = Ears::Animal,
          .snout = true,
          .tail = true},
         {.skin = rgb(0x6A5A4A), .hair = rgb(0x3A3028), .pale = rgb(0xA09080)},
         rgb(0x888078)},
        {"Pandaren",
         {.height = 2.05f,
          .girth = 1.5f,
          .belly = 1.7f,
          .head = 1.15f,
          .legs = 0.42f,
          .limbs = 1.4f,
          .ears = Ears::Round,
          .snout = true,
          .hairless = true},
         {.skin = rgb(0xF0EADC), .hair = rgb(0x202020), .pale = rgb(0x303030)},
         rgb(0xD8B890)},
        {"Nachtgeborene",
         {.height = 2.15f, .girth = 0.85f, .head = 0.9f, .legs = 0.53f, .limbs = 0.8f, .ears = Ears::Long},
         {rgb(0xB090D0), rgb(0xE8E8F8)},
         rgb(0x9070C0)},
        {"Hochbergtauren",
         {.height = 2.55f,
          .girth = 1.5f,
          .belly = 1.3f,
          .head = 1.1f,
          .legs = 0.44f,
          .limbs = 1.5f,
          .hunch = 0.2f,
          .ears = Ears::Animal,
          .horns = Horns::Antlers,
          .snout = true,
          .tail = true},
         {rgb(0x9A7050), rgb(0x5A4030)},
         rgb(0x706050)},
        {"Leerenelfe",
         {.height = 1.95f, .girth = 0.8f, .head = 0.95f, .legs = 0.5f, .limbs = 0.8f, .ears = Ears::Long},
         {rgb(0x8890D8), rgb(0x3040A0)},
         rgb(0xA0A0E0)},
        {"Lichtgeschmiedeter",
         {.height = 2.25f, .girth = 1.1f, .legs = 0.5f, .ears = Ears::Pointed, .horns = Horns::Forward, .tail = true},
         {.skin = rgb(0xD8D0F0), .hair = rgb(0xF0E0A0), .eyes = rgb(0x60B0FF)},
         rgb(0xC0C8F0)},
        {"Zandalari",
         {.height = 2.6f,
          .girth = 1.15f,
          .legs = 0.5f,
          .arm_length = 1.15f,
          .hunch = 0.1f,
          .ears = Ears::Long,
          .tusks = true},
         {rgb(0x4A9A88), rgb(0xE0C040)},
         rgb(0x5080A0)},
        {"Kul Tiraner",
         {.height = 2.2f, .girth = 1.55f, .belly = 1.5f, .head = 0.95f, .legs = 0.44f, .limbs = 1.5f, .beard = true},
         {rgb(0xE0A888), rgb(0x503018)},
         rgb(0xA87050)},
        {"Dunkeleisenzwergin",
         {.height = 1.3f,
          .girth = 1.3f,
          .belly = 1.2f,
          .head = 1.15f,
          .legs = 0.36f,
          .limbs = 1.3f,
          .arm_length = 0.9f},
         {.skin = rgb(0x505058), .hair = rgb(0xE04018), .eyes = rgb(0xFF8020)},
         rgb(0x604840)},
        {"Vulpera",
         {.height = 1.1f,
          .girth = 0.85f,
          .head = 1.5f,
          .legs = 0.38f,
          .ears = Ears::Animal,
          .snout = true,
          .tail = true,
          .hairless = true},
         {.skin = rgb(0xD88040), .hair = rgb(0xF0E8D8), .pale = rgb(0xF8F0E0)},
         rgb(0xB07050)},
        {"Mag'har",
         {.height = 1.95f, .girth = 1.25f, .legs = 0.46f, .limbs = 1.25f, .ears = Ears::Pointed, .tusks = true},
         {rgb(0x8A6A48), rgb(0x202020)},
         rgb(0x5A7848)},
        {"Mechagnom",
         {.height = 1.05f, .girth = 0.95f, .head = 1.5f, .legs = 0.36f, .ears = Ears::Pointed},
         {.skin = rgb(0xE8C0A0), .hair = rgb(0x60D0E0), .eyes = rgb(0xFF4020)},
         rgb(0xA8B0B8)},
        {"Irdener",
         {.height = 1.5f,
          .girth = 1.5f,
          .belly = 1.3f,
          .head = 1.05f,
          .legs = 0.38f,
          .limbs = 1.55f,
          .beard = true,
          .hairless = true},
         {rgb(0x9A8E80), rgb(0x60B0C0)},
         rgb(0x807060)},
    };
    return looks;
}

// Pairs a build with its colours, without a name: the caller decides which display id and path the
// beast gets.
struct BeastLook {
    Beast beast;
    Colors colors;
};

/// The creatures on two legs among the heroes.
struct CreatureLook {
    // Matched like RaceLook::hero, but a creature whose name is not in the list is no error:
    // add_figures makes it a boar.
    std::string_view hero;
    Build build;
    Colors colors;
};

// As with race_looks, the vector must be the same one on each call, because its iterators are
// compared across calls.
const std::vector<CreatureLook>& creature_looks() {
    // No second skin here, unlike RaceLook, since creatures get no customisation rows. The skin
    // painted from these colours goes straight into the display record.
    static const std::vector<CreatureLook> looks{
        {"Murloc",
         {.height = 1.3f,
          .girth = 1.1f,
          .belly = 1.3f,
          .head = 1.6f,
          .legs = 0.32f,
          .arm_length = 0.9f,
          .hunch = 0.3f,
          .ears = Ears::Fins,
          .hairless = true},
         {.skin = rgb(0x5AA070), .hair = rgb(0xD06040), .eyes = rgb(0x101010), .pale = rgb(0xD0D8A0)}},
        {"Oger",
         {.height = 3.2f,
          .girth = 1.6f,
          .belly = 1.9f,
          .head = 0.9f,
          .legs = 0.4f,
          .limbs = 1.6f,
          .arm_length = 1.2f,
          .hunch = 0.35f,
          .tusks = true,
          .hairless = true},
         {rgb(0xC08060), rgb(0x403020)}},
        {"Kobold",
         {.height = 1.15f,
          .girth = 0.9f,
          .head = 1.3f,
          .legs = 0.38f,
          .hunch = 0.25f,
          .ears = Ears::Round,
          .snout = true,
          .tail = true,
          .hairless = true},
         {rgb(0xA07050), rgb(0x604030)}},
        {"Furbolg",
         {.height = 2.4f,
          .girth = 1.5f,
          .belly = 1.4f,
          .head = 1.1f,
          .legs = 0.42f,
          .limbs = 1.6f,
          .hunch = 0.35f,
          .ears = Ears::Round,
          .snout = true,
          .hairless = true},
         {.skin = rgb(0x7A5030), .hair = rgb(0x4A3020), .pale = rgb(0xB09070)}},
    };
    return looks;
}

/// The beasts: the boar among the heroes, the mounts by the races they belong to, and the polymorph creature.
BeastLook boar() {
    // Heights and lengths of beasts are in yards, while legs, neck, head and girth have 1 as their
    // default. This one stands 1.1 yards high at the back, with a neck of 0.4 against that
    // default.
    return {{.height = 1.1f,
             .length = 1.5f,
             .girth = 1.3f,
             .legs = 0.9f,
             .neck = 0.4f,
             .head = 1.2f,
             .tusks = true,
             .mane = true,
             .long_tail = false},
            {.skin = rgb(0x6A4A38), .hair = rgb(0x3A2A20), .pale = rgb(0x8A6A58)}};
}

BeastLook sheep() {
    // The pale colour need not be a light one: here it is nearly black, beside an almost white
    // skin.
    return {{.height = 0.9f,
             .length = 1.0f,
             .girth = 1.2f,
             .legs = 0.8f,
             .neck = 0.5f,
             .head = 0.9f,
             .wool = true,
             .long_tail = false},
            {.skin = rgb(0xF4F0E4), .hair = rgb(0xE0DCD0), .pale = rgb(0x302828)}};
}

/// Mounts differ in build and colour by the display id that the hero table gives them.
BeastLook mount_look(std::uint32_t display, std::size_t index) {
    // A shape with its base colours. The tint is worked out afterwards, so one kind serves several
    // displays that differ in shade.
    struct Kind {
        Beast beast;
        art::Color color;
        art::Color mane;
    };
    // Built anew on each call and gone at its end, so the look that is returned has to hold copies
    // of what it takes from here.
    const std::vector<Kind> kinds{
        {{.height = 1.7f, .length = 2.0f, .legs = 0.9f, .neck = 1.2f, .mane = true}, rgb(0x8A5A30), rgb(0x2A1A10)},
        {{.height = 1.5f, .length = 2.0f, .girth = 1.1f, .neck = 0.7f, .long_ears = false},
         rgb(0x585050),
         rgb(0x202020)},
        {{.height = 1.4f, .length = 2.1f, .girth = 0.9f, .neck = 0.6f, .head = 1.1f}, rgb(0x403858), rgb(0xA0A0C0)},
        {{.height = 2.0f,
          .length = 2.6f,
          .girth = 1.5f,
          .legs = 1.4f,
          .neck = 0.5f,
          .head = 1.3f,
          .horns = Horns::Forward,
          .long_tail = false},
         rgb(0x7A6A58),
         rgb(0x403020)},
        {{.height = 1.6f, .length = 1.9f, .girth = 1.1f, .neck = 0.9f, .horns = Horns::Curled, .wool = true},
         rgb(0xD8D0C0),
         rgb(0x806040)},
        {{.height = 1.5f, .length = 2.2f, .girth = 0.9f, .legs = 0.9f, .neck = 1.4f, .head = 1.1f, .long_ears = true},
         rgb(0x409060),
         rgb(0xD04020)},
    };
    // The shape follows from the mount's place in the order of adding, not from its display id.
    // With six kinds, index 7 gives kinds[1]. Mounts next to each other in that order therefore
    // never share a shape.
    const Kind& kind = kinds[index % kinds.size()];
    // One of five steps from -0.2 to 0.28: a display id ending in 0 or 5 gives -0.2, one ending in
    // 3 or 8 gives 0.36 - 0.2 = 0.16. The remainder becomes a float before the subtraction, as an
    // unsigned number could not go below zero.
    const float tint = 0.12f * static_cast<float>(display % 5) - 0.2f;
    // The tint changes the skin alone. The mane keeps its colour, and the pale parts are derived
    // from the untinted base.
    return {kind.beast, {.skin = shade(kind.color, tint), .hair = kind.mane, .pale = shade(kind.color, 0.35f)}};
}

// Makes a name fit for a file path by keeping nothing but the letters a to z: "Kul Tiraner"
// becomes "kultiraner" and "Mag'har" becomes "maghar". Digits and accented letters vanish too, so
// two names that differ only in those would end up with the same path.
std::string slug(std::string_view name) {
    std::string result;
    for (const char c : veldra::ascii_lower(name))
        if (c >= 'a' && c <= 'z') result += c;
    return result;
}

/// Spreads the texture encodings over the figures.
TextureEncoding encoding_for(std::size_t index) {
    // Five encodings against the three kinds of storage: the two cycles share no divisor, so
    // fifteen indices in a row meet every pairing of the two once.
    constexpr std::array encodings{TextureEncoding::Bc1, TextureEncoding::Palette, TextureEncoding::Bgra,
                                   TextureEncoding::Bc3, TextureEncoding::Bc2};
    return encodings[index % encodings.size()];
}

// The cast needs Storage to hold exactly three values, numbered from 0 in order: index 0 gives
// InFile, 1 Skeleton, 2 ParentSkeleton, 3 InFile again. A fourth value would never be chosen until
// the divisor grows with it.
Storage storage_for(std::size_t index) {
    return static_cast<Storage>(index % 3);
}

/// Fills the tables that several figures share, and hands out ids.
class Wardrobe {
public:
    // Keeps references to both the content and its shared tables, so the content must outlive the
    // wardrobe.
    explicit Wardrobe(Content& content) : content_(content), tables_(content.shared<TableSet>()) {}

    // The path goes with the id range of the figures, even for the textures of items; the items'
    // models use a range of their own. Returns the file id that the table rows refer to.
    std::uint32_t texture(const std::string& path, std::function<veldra::RgbaImage()> paint, TextureEncoding encoding) {
        return add_texture(content_, {IdRange::Figures, path}, std::move(paint), {encoding});
    }

    /// A material resource that holds one texture.
    std::uint32_t material(std::uint32_t texture_file) {
        // Items and customisation refer to a material number, and the row below leads from there
        // to the file. The row's id is the file id, so the callers here ask for a material once
        // per file.
        const std::uint32_t resource = next_resource_++;
        tables_.add("TextureFileData", texture_file, {{"MaterialResourcesID", resource}});
        return resource;
    }

    // The counterpart of material() for a model file. Both draw on the same counter, so a model
    // resource and a material never carry the same number.
    std::uint32_t model_resource(std::uint32_t model_file) {
        const std::uint32_t resource = next_resource_++;
        tables_.add("ModelFileData", model_file, {{"ModelResourcesID", resource}});
        return resource;
    }

    // Writes a fresh model row and then the display record under the id that the caller chose,
    // which it also returns. The scale can stay at 1, as builds and beasts already give their
    // heights in yards.
    std::uint32_t creature_display(std::uint32_t display, std::uint32_t model_file, std::optional<std::uint32_t> skin,
                                   float scale = 1) {
        const std::uint32_t model = tables_.add("CreatureModelData", {{"FileDataID", model_file}});
        std::vector<TableCell> cells{{"ModelID", model}, {"CreatureModelScale", scale}};
        // Fills the first of three variations, which goes with the CreatureSkin1 slot of the
        // creatures' models. Characters pass no skin, because theirs is put together from
        // customisation and clothes.
        if (skin) cells.push_back({"TextureVariationFileDataID", {*skin, 0, 0}});
        tables_.add("CreatureDisplayInfo", display, std::move(cells));
        return display;
    }

    Content& content() { return content_; }
    TableSet& tables() { return tables_; }
    // For rows that need a number from the same sequence without a texture or a model, such as a
    // helmet's visibility data.
    std::uint32_t next_resource() { return next_resource_++; }

private:
    Content& content_;
    TableSet& tables_;
    // Starts at the same number in each wardrobe. Everything that adds resources must therefore
    // share one, or numbers would be handed out twice.
    std::uint32_t next_resource_ = first_resource;
};

void add_texture_layout(TableSet& tables) {
    tables.add("CharComponentTextureLayouts", texture_layout, {{"Width", layout_side}, {"Height", layout_side}});
    // Stops at Foot, the last section that clothes can cover. Hair, head, eye, horn and muzzle lie
    // behind it in the enum and get no row, so the order of Section matters here.
    for (int type = 0; type <= static_cast<int>(Section::Foot); ++type) {
        const veldra::Rect area = section_area(static_cast<Section>(type));
        // Turns fractions into whole pixels: an area from 0.25 to 0.5 across gives X 128 and Width
        // 128. The casts cut off the rest, so the edges of a section should fall on multiples of
        // 1/512.
        tables.add("CharComponentTextureSections", {{"CharComponentTextureLayoutID", texture_layout},
                                                    {"SectionType", type},
                                                    {"X", static_cast<int>(area.min.x * layout_side)},
                                                    {"Y", static_cast<int>(area.min.y * layout_side)},
                                                    {"Width", static_cast<int>(area.width() * layout_side)},
                                                    {"Height", static_cast<int>(area.height() * layout_side)}});
    }
    // The single layer that puts the chosen skin on the body. A mask of -1 has all bits set, so
    // the layer is not limited to particular sections.
    tables.add("ChrModelTextureLayer", {{"Layer", 0},
                                        {"TextureType", body_texture_type},
                                        {"BlendMode", blend_replace},
                                        {"TextureSectionTypeBitMask", -1},
                                        {"ChrModelTextureTargetID", {skin_target, 0}},
                                        {"CharComponentTextureLayoutsID", texture_layout}});
}

/// The garments of an outfit: which slot each of a hero's eight items fills.
enum class Piece : std::uint8_t { Head, Shoulders, Chest, Legs, Feet, Hands, Back, Weapon };

// Garments take main or second as their ground and trim for the edges; the models of gear are
// painted from trim and second.
struct Palette {
    art::Color main;
    art::Color second;
    art::Color trim;
};

// Heroes take a palette by index, so those eight places apart in the hero table wear the same
// colours.
const std::vector<Palette>& palettes() {
    static const std::vector<Palette> all{
        {rgb(0x8A2A2A), rgb(0x3A2A20), rgb(0xD8B040)}, {rgb(0x2A4A8A), rgb(0x5A4030), rgb(0xC0C0C8)},
        {rgb(0x3A6A3A), rgb(0x6A4A2A), rgb(0xB08040)}, {rgb(0x5A3A7A), rgb(0x2A2A3A), rgb(0xE0C060)},
        {rgb(0xA06A2A), rgb(0x4A3020), rgb(0x808890)}, {rgb(0x2A7A7A), rgb(0x303840), rgb(0xE0E0E0)},
        {rgb(0x7A7A80), rgb(0x503828), rgb(0xC09030)}, {rgb(0xB04A6A), rgb(0x402838), rgb(0xF0D080)},
    };
    return all;
}

// Shifts by one fabric from piece to piece: hero 0 has a cloth head piece, leather shoulders, a
// mail chest and plate legs, and hero 1 starts with leather. Feet, hands and back override the
// result in ItemMaker::add.
Fabric fabric_for(std::size_t hero, Piece piece) {
    constexpr std::array fabrics{Fabric::Cloth, Fabric::Leather, Fabric::Mail, Fabric::Plate};
    return fabrics[(hero + static_cast<std::size_t>(piece)) % fabrics.size()];
}

/// A held or worn model on the wearer's attachment point, textured by the item.
/// Hats that the wearer's hair shows under.
bool is_circlet(std::size_t hero) {
    return hero % 4 == 3;
}

/// A held or worn model on the wearer's attachment point, textured by the item, and made to fit its one wearer.
Model gear_model(Piece piece, std::size_t hero, const Build& wearer) {
    using namespace art;
    using veldra::half_pi;
    using veldra::Rect;
    // The model names a slot and no file; the item's material supplies the texture.
    const TextureRef skin(TextureSlot::ObjectSkin);
    // The gear's texture has two halves, and each shape is mapped into one of them. Shapes that
    // should contrast, such as a blade and its guard, take different halves.
    const Rect top{{0, 0}, {1, 0.5f}};
    const Rect bottom{{0, 0.5f}, {1, 1}};
    // The helmet point is the middle of the head.
    const float r = head_radius(wearer);
    // Relative to a figure of 1.9 yards, the default height of Build. A wearer of 1.05 yards gets
    // shoulders and weapons at about 0.55 of their size, before girth. Head pieces don't use this,
    // as they are measured in head radii.
    const float size = wearer.height / 1.9f;
    Mesh mesh;
    Surface surface{.texture = skin};
    switch (piece) {
    case Piece::Head:
        switch (hero % 4) {
        // The brim is 1.75 head radii wide to each side, so it stands out well beyond the cone's
        // 1.05.
        case 1: // A pointed hat with a brim.
            mesh.add(uv_mapped(cone(1.05f * r, 2.6f * r, 9), top), at({-0.1f * r, 0, 0.45f * r}) * turned_y(-0.25f));
            mesh.add(uv_mapped(cylinder(1.75f * r, 0.08f * r, 12), bottom), at({0, 0, 0.4f * r}));
            break;
        case 3: // A circlet with a stone.
            // The ring has the radius of the head, and its thickness keeps it visible outside. The
            // stone sits at the front, which is positive x.
            mesh.add(uv_mapped(torus(1.0f * r, 0.1f * r, 14, 4), bottom), at({0, 0, 0.35f * r}));
            mesh.add(uv_mapped(ellipsoid(Vec3(0.16f * r), 6, 4), top), at({0.98f * r, 0, 0.4f * r}));
            break;
        default: // A helm, horned every other time.
            // Covers heroes with remainder 0 and 2. The shell is a little larger than the head in
            // x and y, 1.12 and 1.02 radii, so that the head does not poke through.
            mesh.add(uv_mapped(ellipsoid({1.12f * r, 1.02f * r, 0.85f * r}, 10, 5), top),
                     at({-0.05f * r, 0, 0.3f * r}));
            mesh.add(uv_mapped(torus(1.08f * r, 0.12f * r, 12, 5), bottom), at({-0.05f * r, 0, 0.25f * r}));
            // Remainder 2 alone gets horns. One curve is built twice with its y mirrored, and the
            // tube narrows from 0.22 head radii to a tip of 0.02 yards.
            if (hero % 4 == 2)
                for (const float side : {1.0f, -1.0f})
                    mesh.add(uv_mapped(tube(curve({0, side * 0.8f * r, 0.6f * r}, {0, side * 1.6f * r, 0.8f * r},
                                                  {0.3f * r, side * 1.7f * r, 1.7f * r}, 4),
                                            {0.22f * r, 0.02f}, 5),
                                       bottom));
            break;
        }
        // Holds for all three kinds of head piece. The combiner gets a second texture beside the
        // first, and the item's own is used for both.
        surface.combiner = Combiner::Metal;
        surface.more_textures = {skin};
        break;
    case Piece::Shoulders:
        // Grows with the wearer's height and girth: at 2.5 yards and a girth of 1.45 the half
        // length is 0.075 * 1.32 * 1.45, about 0.14 yards. The shape is symmetric about its
        // origin, so the same model can serve both shoulders.
        mesh.add(uv_mapped(ellipsoid(Vec3(0.075f, 0.07f, 0.05f) * size * wearer.girth, 8, 4), top));
        mesh.add(uv_mapped(torus(0.065f * size * wearer.girth, 0.012f * size, 10, 4), bottom));
        break;
    case Piece::Weapon:
        // Weapons are built upright along z with the grip at the origin, in yards for a wearer of
        // 1.9 yards. Scaling and tilting happen after the switch, so a new kind needs neither.
        switch (hero % 4) {
        case 0: // A sword.
            mesh.add(uv_mapped(bevelled_box({-0.02f, -0.05f, 0.12f}, {0.02f, 0.05f, 0.95f}, 0.01f), top));
            // Starts where the blade's box ends, at 0.95, and closes it with a point.
            mesh.add(uv_mapped(cone(0.05f, 0.1f, 4), top), at({0, 0, 0.95f}));
            mesh.add(uv_mapped(bevelled_box({-0.04f, -0.16f, 0.08f}, {0.04f, 0.16f, 0.13f}, 0.01f), bottom));
            surface.combiner = Combiner::Shine;
            surface.more_textures = {skin};
            break;
        case 1: // An axe.
            // The outline is drawn flat in x and y and is 0.04 thick. The quarter turn about x
            // stands it up, so that its y runs along the shaft: with the shift of 0.7 the head
            // spans 0.58 to 0.86.
            mesh.add(
                uv_mapped(prism({{-0.02f, 0.0f}, {0.28f, -0.12f}, {0.3f, 0.16f}, {-0.02f, 0.06f}}, -0.02f, 0.02f), top),
                at({0, 0, 0.7f}) * turned_x(half_pi));
            break;
        case 2: // A staff with a glowing stone.
            mesh.add(uv_mapped(ellipsoid(Vec3(0.08f), 8, 5), top), at({0, 0, 1.35f}));
            surface.combiner = Combiner::Glow;
            surface.more_textures = {skin};
            break;
        default: // A mace.
            mesh.add(uv_mapped(faceted(ellipsoid({0.1f, 0.1f, 0.12f}, 6, 4)), top), at({0, 0, 0.7f}));
            break;
        }
        // Shared by all four kinds and moved down by 0.15, so that some of the shaft lies below
        // the fist. The longer one is for the staff.
        mesh.add(uv_mapped(cylinder(0.025f, hero % 4 == 2 ? 1.35f : 0.75f, 6), bottom), at({0, 0, -0.15f}));
        // Held in the fist, the blade points forward and up.
        mesh = transformed(mesh, scaled(Vec3(size)) * turned_y(0.5f));
        break;
    // Pieces that are just painted on the body have no shape here and would give an empty mesh.
    // ItemMaker::add asks for a model for head, shoulders and weapon alone.
    default: break;
    }
    return {.parts = {{.mesh = mesh, .surface = surface}}};
}

// Turns one item id into its rows, textures and models. It holds the wardrobe by reference, so
// that its resource numbers continue the same sequence as the bodies'.
struct ItemMaker {
    Wardrobe& wardrobe;

    /// Adds the garment's section textures for the wearer's body.
    void add_sections(std::uint32_t display, const std::string& stem, const std::vector<Section>& sections,
                      Fabric fabric, art::Color main, art::Color trim, std::size_t seed) {
        // Each section gets a texture file, a material and a row that ties both to the display.
        // The encoding moves on with the section: a seed of 2 gives TorsoUpper (2 + 3) % 5 = 0,
        // Bc1, and TorsoLower 1, Palette.
        for (const Section section : sections) {
            const std::string path = fmt::format("{}_{}.blp", stem, static_cast<int>(section));
            // The painter copies the section, colours and seed, so it does not depend on the loop
            // or on the caller's variables when it runs.
            const std::uint32_t file = wardrobe.texture(
                path, [=] { return paint_garment(section, fabric, main, trim, static_cast<std::uint32_t>(seed)); },
                encoding_for(seed + static_cast<std::size_t>(section)));
            const std::uint32_t resource = wardrobe.material(file);
            // No column is set; what counts is that a row with the file's id exists.
            wardrobe.tables().add("ComponentTextureFileData", file, {});
            wardrobe.tables().add("ItemDisplayInfoMaterialRes", {{"ComponentSection", static_cast<int>(section)},
                                                                 {"MaterialResourcesID", resource},
                                                                 {"ItemDisplayInfoID", display}});
        }
    }

    // Collects the display's cells while the switch runs and writes them at the end, as the pieces
    // add different columns. The race and the build belong to the one wearer for whom helmets and
    // models are fitted.
    void add(std::uint32_t item, Piece piece, std::size_t hero, std::uint32_t race, const Build& wearer) {
        TableSet& tables = wardrobe.tables();
        const Palette& colors = palettes()[hero % palettes().size()];
        const Fabric fabric = fabric_for(hero, piece);
        const std::string stem = fmt::format("item/texturecomponents/hero{}_{}", hero, static_cast<int>(piece));
        std::vector<TableCell> display;
        int inventory_type = 0;
        // Adds the texture and the model of a piece with a shape of its own. The count says how
        // many entries the display lists: shoulders pass 2 and get the same model and material
        // twice, head and weapon pass 1.
        const auto gear = [&](std::string_view kind, std::size_t models) {
            const std::uint32_t texture = wardrobe.texture(
                fmt::format("item/objectcomponents/{}/hero{}.blp", kind, hero),
                [=] { return paint_gear(fabric, colors.trim, colors.second, static_cast<std::uint32_t>(hero)); },
                encoding_for(hero + 3));
            const std::uint32_t model = add_model(
                wardrobe.content(), {IdRange::Items, fmt::format("item/objectcomponents/{}/hero{}.m2", kind, hero)},
                gear_model(piece, hero, wearer));
            const std::uint32_t model_resource = wardrobe.model_resource(model);
            const std::uint32_t material = wardrobe.material(texture);
            // Round brackets matter here: they make as many copies as asked for, whereas braces
            // would make a list of two numbers.
            std::vector<std::uint32_t> resources(models, model_resource);
            std::vector<std::uint32_t> materials(models, material);
            display.push_back({"ModelResourcesID", resources});
            display.push_back({"ModelMaterialResourcesID", materials});
        };
        switch (piece) {
        case Piece::Head: {
            inventory_type = 1;
            gear("head", 1);
            // Leaves before the hiding rows, so the hair stays under a circlet.
            if (is_circlet(hero)) break;
            const std::uint32_t hidden = wardrobe.next_resource();
            // Group 0 is the hair, codes 1 and 2 in geoset. The row names the wearer's race, so
            // this helmet data says nothing about other races.
            tables.add("HelmetGeosetData",
                       {{"RaceID", race}, {"HideGeosetGroup", 0}, {"HelmetGeosetVisDataID", hidden}});
            // Both entries point to the same data, so the choice between them makes no difference.
            display.push_back({"HelmetGeosetVis", {hidden, hidden}});
            break;
        }
        case Piece::Shoulders:
            inventory_type = 3;
            gear("shoulder", 2);
            break;
        case Piece::Chest:
            inventory_type = 5;
            // A 0 keeps variant 1 of a group, the bare body, and a 1 picks variant 2:
            // geoset::sleeves for the first entry, geoset::robe for the third. Hero 3 gets both,
            // hero 1 sleeves alone, hero 8 a robe alone.
            display.push_back({"GeosetGroup", {hero % 2, 0, hero % 5 == 3 ? 1 : 0}});
            // The seed is the hero times eight plus the piece's number, here 2. The painted pieces
            // add 2 to 5, so no two of them share a seed.
            add_sections(item, stem, {Section::TorsoUpper, Section::TorsoLower, Section::ArmUpper, Section::ArmLower},
                         fabric, colors.main, colors.trim, hero * 8 + 2);
            break;
        case Piece::Legs:
            inventory_type = 7;
            // Uses the second colour as its ground, which sets the legs apart from the chest.
            add_sections(item, stem, {Section::LegUpper, Section::LegLower}, fabric, colors.second, colors.trim,
                         hero * 8 + 3);
            break;
        case Piece::Feet:
            inventory_type = 8;
            // Unlike sleeves and gloves, the boots' outline is there for every hero.
            display.push_back({"GeosetGroup", {1}});
            // The lower leg is painted here as well as by the legs' item. The boots use a darker
            // shade of the legs' colour, so the two can be told apart.
            add_sections(item, stem, {Section::LegLower, Section::Foot}, Fabric::Leather, shade(colors.second, -0.2f),
                         colors.trim, hero * 8 + 4);
            break;
        case Piece::Hands:
            inventory_type = 10;
            // One hero in three gets gloves that change the outline. The others have them painted
            // on the hand and nothing more.
            display.push_back({"GeosetGroup", {hero % 3 == 0 ? 1 : 0}});
            add_sections(item, stem, {Section::Hand}, Fabric::Leather, colors.second, colors.trim, hero * 8 + 5);
            break;
        case Piece::Back: {
            inventory_type = 16;
            // Two heroes in three show a cloak; for a remainder of 2 the geoset stays bare, though
            // the texture and its material are still added.
            display.push_back({"GeosetGroup", {hero % 3 == 2 ? 0 : 1}});
            const std::uint32_t cape = wardrobe.texture(
                fmt::format("item/objectcomponents/cape/hero{}.blp", hero),
                [=] {
                    return paint_garment(Section::TorsoUpper, Fabric::Cloth, colors.main, colors.trim,
                                         static_cast<std::uint32_t>(hero));
                },
                encoding_for(hero + 1));
            // A material without a model: the cloak is part of the body's mesh, and this texture
            // fills its ObjectSkin slot.
            display.push_back({"ModelMaterialResourcesID", {wardrobe.material(cape), 0}});
            break;
        }
        case Piece::Weapon:
            // Remainder 2 is the staff in gear_model and gets a different type from the other
            // weapons. The two conditions have to change together.
            inventory_type = hero % 4 == 2 ? 17 : 13;
            gear("weapon", 1);
            break;
        }
        // Item, appearance and display record share the item's id, so each link in the chain is
        // that one number. add_sections relies on it when it passes the item as the display, and
        // adding an item twice would repeat the ids.
        tables.add("Item", item, {{"InventoryType", inventory_type}});
        tables.add("ItemModifiedAppearance", item, {{"ItemID", item}, {"ItemAppearanceID", item}});
        tables.add("ItemAppearance", item, {{"ItemDisplayInfoID", item}});
        tables.add("ItemDisplayInfo", item, std::move(display));
    }
};

void add_character(Wardrobe& wardrobe, const Hero& hero, const RaceLook& look, std::size_t index) {
    TableSet& tables = wardrobe.tables();
    // For a hero named "Mensch" of sex 0 this gives character/mensch/male/menschmale, to which the
    // skins and the model add their endings.
    const std::string stem = fmt::format("character/{}/{}/{}{}", slug(hero.name), hero.sex == 0 ? "male" : "female",
                                         slug(hero.name), hero.sex == 0 ? "male" : "female");
    std::array<std::uint32_t, 2> skins{};
    for (std::size_t variant = 0; variant < 2; ++variant) {
        Colors colors = look.colors;
        // The second variant swaps the skin colour and keeps hair, eyes and pale parts.
        if (variant == 1) colors.skin = look.other_skin;
        skins[variant] = wardrobe.texture(
            fmt::format("{}_skin{}.blp", stem, variant),
            [colors, index] { return paint_body(colors, true, static_cast<std::uint32_t>(index)); },
            encoding_for(index + variant));
    }
    // The cloak takes its texture from the worn item, not from the body's skin.
    const TextureRef cape(TextureSlot::ObjectSkin);
    const std::uint32_t model = add_model(wardrobe.content(), {IdRange::Figures, stem + ".m2"},
                                          biped(look.build, TextureSlot::CharacterSkin, cape, storage_for(index)));
    // Race and sex together give the id: race 5 with sex 1 gets 1000011. As long as sex is 0 or 1,
    // no two combinations meet, but two heroes of the same race and sex would.
    const std::uint32_t display = first_character_display + 2 * hero.race + hero.sex;
    wardrobe.creature_display(display, model, std::nullopt);

    // The table hands out this row's id, and the rows below hang on it: race and sex lead to the
    // model, and the model's options to their choices.
    const std::uint32_t chr_model =
        tables.add("ChrModel", {{"DisplayID", display}, {"CharComponentTextureLayoutID", texture_layout}});
    tables.add("ChrRaceXChrModel", {{"ChrRacesID", hero.race}, {"Sex", hero.sex}, {"ChrModelID", chr_model}});

    const std::uint32_t skin_option = tables.add(
        "ChrCustomizationOption", {{"Name_lang", "Skin Color"}, {"ChrModelID", chr_model}, {"OrderIndex", 0}});
    for (std::size_t variant = 0; variant < 2; ++variant) {
        const std::uint32_t choice =
            tables.add("ChrCustomizationChoice", {{"Name_lang", fmt::format("Skin {}", variant + 1)},
                                                  {"ChrCustomizationOptionID", skin_option},
                                                  {"OrderIndex", variant}});
        // Leads from the choice to the painted file: the element names this row, the row names the
        // material, and the target puts it on the body's layer.
        const std::uint32_t material =
            tables.add("ChrCustomizationMaterial", {{"ChrModelTextureTargetID", skin_target},
                                                    {"MaterialResourcesID", wardrobe.material(skins[variant])}});
        tables.add("ChrCustomizationElement",
                   {{"ChrCustomizationChoiceID", choice}, {"ChrCustomizationMaterialID", material}});
    }
    // Skips the choice of hair for such builds. Since it leaves the function, anything that all
    // characters need has to come before it.
    if (look.build.hairless) return;
    const std::uint32_t hair_option = tables.add(
        "ChrCustomizationOption", {{"Name_lang", "Hair Style"}, {"ChrModelID", chr_model}, {"OrderIndex", 1}});
    // Long comes first and also has OrderIndex 0, so the order of the rows matches the order on
    // offer.
    for (const std::uint16_t style : {geoset::hair_long, geoset::hair_short}) {
        const std::uint32_t choice =
            tables.add("ChrCustomizationChoice", {{"Name_lang", style == geoset::hair_long ? "Long" : "Short"},
                                                  {"ChrCustomizationOptionID", hair_option},
                                                  {"OrderIndex", style == geoset::hair_long ? 0 : 1}});
        // Type 0 is the hair's group, the one that a closed helmet hides.
        const std::uint32_t geoset = tables.add("ChrCustomizationGeoset", {{"GeosetType", 0}, {"GeosetID", style}});
        tables.add("ChrCustomizationElement",
                   {{"ChrCustomizationChoiceID", choice}, {"ChrCustomizationGeosetID", geoset}});
    }
}

void add_biped_creature(Wardrobe& wardrobe, std::uint32_t display, const CreatureLook& look, std::size_t index) {
    const std::string stem = fmt::format("creature/{0}/{0}", slug(look.hero));
    const Colors colors = look.colors;
    const std::uint32_t skin = wardrobe.texture(
        stem + "_skin.blp", [colors, index] { return paint_body(colors, false, static_cast<std::uint32_t>(index)); },
        encoding_for(index));
    const std::uint32_t model =
        add_model(wardrobe.content(), {IdRange::Figures, stem + ".m2"},
                  biped(look.build, TextureSlot::CreatureSkin1, TextureSlot::CreatureSkin1, storage_for(index)));
    wardrobe.creature_display(display, model, skin);
}

void add_beast(Wardrobe& wardrobe, std::uint32_t display, const std::string& stem, const BeastLook& look,
               std::size_t index) {
    // The painter needs its own copy: callers pass a look made on the spot, which is gone once the
    // call ends.
    const Colors colors = look.colors;
    const std::uint32_t skin = wardrobe.texture(
        stem + "_skin.blp", [colors, index] { return paint_body(colors, false, static_cast<std::uint32_t>(index)); },
        encoding_for(index));
    const std::uint32_t model = add_model(wardrobe.content(), {IdRange::Figures, stem + ".m2"},
                                          quadruped(look.beast, TextureSlot::CreatureSkin1, storage_for(index)));
    wardrobe.creature_display(display, model, skin);
}

/// The animation table: every animation falls back to standing, the ones that figures may lack to a near one.
void add_animation_rows(TableSet& tables) {
    // Chains are allowed but must end at 0 and never circle: 187 leads to 5, then 4, then 0, and
    // 37 goes over 38 and 40. Standing itself has no row.
    const std::map<std::uint16_t, std::uint16_t> fallbacks{
        {1, 0},  {4, 0},  {5, 4},  {13, 4},  {14, 0},  {17, 0}, {37, 38},  {38, 40}, {39, 0},
        {40, 0}, {41, 0}, {42, 4}, {51, 53}, {52, 53}, {53, 0}, {55, 0},   {60, 0},  {62, 0},
        {64, 0}, {66, 0}, {68, 0}, {69, 0},  {70, 0},  {91, 0}, {135, 91}, {187, 5}};
    for (const auto& [animation, fallback] : fallbacks)
        tables.add("AnimationData", animation, {{"Fallback", fallback}});
}

} // namespace

void add_figures(Content& content) {
    // One wardrobe for the whole run, since its counter keeps the resource numbers apart.
    Wardrobe wardrobe(content);
    TableSet& tables = wardrobe.tables();
    add_texture_layout(tables);
    add_animation_rows(tables);

    ItemMaker items{wardrobe};
    // A set drops repeated mounts and sorts them by display id. That order decides the looks
    // below, so a new mount with a low id shifts the kinds of those after it.
    std::set<std::uint32_t> mounts{halvoria::race::default_mount};
    // Items already added, across all heroes.
    std::set<std::uint32_t> dressed;
    for (std::size_t index = 0; index < halvoria::race::heroes.size(); ++index) {
        const Hero& hero = halvoria::race::heroes[index];
        // Comes before the branch for creatures, which skips the rest of the loop, so that their
        // mounts are added too.
        mounts.insert(hero.mount());
        if (hero.is_creature()) {
            const auto creature = std::ranges::find(creature_looks(), hero.name, &CreatureLook::hero);
            if (creature != creature_looks().end()) {
                add_biped_creature(wardrobe, hero.display, *creature, index);
            } else {
                add_beast(wardrobe, hero.display, fmt::format("creature/{0}/{0}", slug(hero.name)), boar(), index);
            }
            continue;
        }
        const auto look = std::ranges::find(race_looks(), hero.name, &RaceLook::hero);
        // A playable hero without an entry in race_looks stops the run, since a body can't be made
        // up for it. A new hero in the table needs a look first.
        if (look == race_looks().end()) throw std::logic_error(fmt::format("hero {} has no look", hero.name));
        add_character(wardrobe, hero, *look, index);
        for (std::size_t piece = 0; piece < hero.items.size(); ++piece) {
            // An item that several heroes wear is added once, for the first of them; its colours,
            // fit and helmet race are that hero's. The position in the hero's items becomes the
            // Piece, so both must keep the same order.
            if (dressed.insert(hero.items[piece]).second)
                items.add(hero.items[piece], static_cast<Piece>(piece), index, hero.race, look->build);
        }
    }
    std::size_t mount_index = 0;
    for (const std::uint32_t display : mounts) {
        // Skips mounts whose display a hero's creature already took. The index moves on only for
        // mounts that are added, so a skipped one leaves no gap in the cycle of kinds.
        if (tables.contains("CreatureDisplayInfo", display)) continue;
        add_beast(wardrobe, display, fmt::format("creature/mount{0}/mount{0}", display),
                  mount_look(display, mount_index), mount_index);
        ++mount_index;
    }
    for (const halvoria::combat::AbilityDef& ability : halvoria::combat::load_ability_file()) {
        const auto* polymorph = std::get_if<halvoria::combat::effect::Polymorph>(&ability.effect);
        // The null check comes first, as most effects need not be a polymorph. Two abilities that
        // turn their target into the same display share one sheep, because the first has put it in
        // the table.
        if (!polymorph || tables.contains("CreatureDisplayInfo", polymorph->display)) continue;
        // The fixed index 1 gives each sheep the Palette encoding and the Skeleton storage; the
        // display id in the path keeps their files apart.
        add_beast(wardrobe, polymorph->display, fmt::format("creature/sheep{0}/sheep{0}", polymorph->display), sheep(),
                  1);
    }
}

} // namespace standin
