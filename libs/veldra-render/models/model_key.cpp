/*
 * Reduces a model request to a small comparable key and writes such a key as text. A visitor
 * handles each form of request: most put their own number into the key, a character's look is
 * written out as bytes and hashed to 64 bits, and a custom request gets no key.
 */
#include "veldra-render/models/model_key.hpp"

#include "veldra-base/siphash.hpp"

#include <array>
#include <fmt/format.h>

namespace veldra::render {
namespace {

std::uint64_t hash_of(const CharacterLook& look) {
    ByteWriter bytes;
    // Each list is preceded by its length, so that entries at the end of one cannot be taken for
    // the start of the next.
    bytes.u32(look.race).u32(look.sex).u64(look.choices.size());
    for (const auto& [option, choice] : look.choices) {
        bytes.u32(option).u32(choice);
    }
    bytes.u64(look.items.size());
    for (const auto& [slot, display] : look.items) {
        bytes.u64(std::to_underlying(slot)).u32(display);
    }
    bytes.u64(look.carry.size());
    for (const auto& [slot, mode] : look.carry) {
        bytes.u64(std::to_underlying(slot)).u8(std::to_underlying(mode));
    }
    return siphash13(bytes.view());
}

// `std::visit` needs an overload for every form in the request's variant, so a new form must be
// added here too.
struct KeyOf {
    using enum ModelKey::Kind;
    using Key = std::optional<ModelKey>;

    Key operator()(const ModelRequest::Creature& form) const { return ModelKey{Creature, form.display}; }
    Key operator()(const ModelRequest::Item& form) const { return ModelKey{Item, form.display}; }
    Key operator()(const CharacterLook& look) const { return ModelKey{Character, hash_of(look)}; }
    Key operator()(const ModelRequest::M2& form) const { return ModelKey{M2, form.file}; }
    Key operator()(const ModelRequest::Solid& form) const { return ModelKey{Solid, form.file}; }
    Key operator()(const ModelRequest::Custom&) const { return std::nullopt; }
    Key operator()(const ModelRequest::ItemModel& form) const {
        // An absent texture and texture 0 give the same key: model 5 with either reads
        // "ItemModel(5, 0)".
        return ModelKey{ItemModel, form.model, form.texture.value_or(0)};
    }
};

} // namespace

std::optional<ModelKey> ModelKey::of(const ModelRequest& request) {
    return std::visit(KeyOf{}, request.form);
}

std::string ModelKey::text() const {
    // Indexed by the value of `Kind`, so the order must match the enum: `Solid` is 4 and finds the
    // fifth name.
    constexpr std::array names{"Creature", "Character", "Item", "M2", "Solid", "ItemModel"};
    const char* name = names[std::to_underlying(kind)];
    return kind == Kind::ItemModel ? fmt::format("{}({}, {})", name, id, texture) : fmt::format("{}({})", name, id);
}

} // namespace veldra::render
