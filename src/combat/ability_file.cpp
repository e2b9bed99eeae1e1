/*
 * Turns the TOML text of the abilities into AbilityDef values by way of the record library. The
 * overloads of record_of, variant_form, custom_read and custom_write describe the form of each
 * type, and are told apart by the type that they take. load_ability_file fetches the embedded text
 * and hands it to read_ability_file; a reading error travels back as a string and ends in the log,
 * with an empty list as the result.
 */
#include "combat/ability_file.hpp"

#include "veldra-base/embedded.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/records/toml.hpp"

#include <array>

namespace halvoria::combat {

namespace {

constexpr Logger logger{"halvoria::abilities"};

/// The debug names of `Slot` are capitalised; the file writes them in lower case.
constexpr std::array<std::string_view, 4> slot_file_names{"basic", "movement", "attack", "rescue"};

// The root of the document: an array of tables under the key ability, such as a run of [[ability]]
// blocks. Their order becomes the order of the vector.
struct AbilityFile {
    std::vector<AbilityDef> ability;
};

} // namespace

// The position of the matching name is the value of the slot, so slot_file_names must keep the
// order of Slot: "attack" is found at 2, which is Slot::Attack. The match is exact, so "Attack" is
// refused, and a refused value leaves the target as it was.
ReadResult custom_read(const Value& value, Slot& target) {
    const auto name = value.as_text();
    if (!name) return invalid_type(value, "a string");
    for (std::size_t number = 0; number < slot_file_names.size(); ++number) {
        if (*name == slot_file_names[number]) {
            target = static_cast<Slot>(number);
            return {};
        }
    }
    return unknown_variant(*name, slot_file_names);
}

// Indexes without a check, so the slot must be one of the four enumerators; a new one needs its
// name in slot_file_names first.
Value custom_write(Slot slot) {
    return slot_file_names[static_cast<std::size_t>(slot)];
}

namespace effect {

// The key kind in the effect's table picks the alternative. Effect is an alias of std::variant, so
// lookup by argument type searches the namespace of the alternatives, not the one where the alias
// stands; hence the place of this overload.
constexpr VariantForm variant_form(const Effect*) {
    return {"Effect", "kind"};
}

Record<Shove> record_of(const Shove*) {
    return {"Shove", {field<&Shove::range>("range"), field<&Shove::push>("push"), field<&Shove::lift>("lift")}};
}

Record<Launch> record_of(const Launch*) {
    return {"Launch", {field<&Launch::forward>("forward"), field<&Launch::lift>("lift")}};
}

Record<Grapple> record_of(const Grapple*) {
    return {"Grapple", {field<&Grapple::range>("range"), field<&Grapple::ahead>("ahead")}};
}

Record<Blast> record_of(const Blast*) {
    return {"Blast",
            {field<&Blast::range>("range"), field<&Blast::push>("push"), field<&Blast::lift>("lift"),
             field<&Blast::cone>("cone")}};
}

Record<Pull> record_of(const Pull*) {
    return {"Pull", {field<&Pull::range>("range")}};
}

Record<Blink> record_of(const Blink*) {
    return {"Blink", {field<&Blink::distance>("distance")}};
}

Record<Leap> record_of(const Leap*) {
    return {"Leap", {field<&Leap::ahead>("ahead"), field<&Leap::range>("range").defaulted()}};
}

Record<AirJump> record_of(const AirJump*) {
    return {"AirJump", {field<&AirJump::forward>("forward"), field<&AirJump::lift>("lift")}};
}

// A bolt that just knocks can leave out slow, slow_for and aura.
Record<Bolt> record_of(const Bolt*) {
    return {"Bolt",
            {field<&Bolt::range>("range"), field<&Bolt::push>("push"), field<&Bolt::lift>("lift"),
             field<&Bolt::slow>("slow").defaulted(), field<&Bolt::slow_for>("slow_for").defaulted(),
             field<&Bolt::aura>("aura").defaulted()}};
}

Record<Stun> record_of(const Stun*) {
    return {"Stun",
            {field<&Stun::range>("range"), field<&Stun::duration>("duration"), field<&Stun::aura>("aura").defaulted()}};
}

Record<Polymorph> record_of(const Polymorph*) {
    return {"Polymorph",
            {field<&Polymorph::range>("range"), field<&Polymorph::duration>("duration"),
             field<&Polymorph::display>("display")}};
}

Record<Root> record_of(const Root*) {
    return {"Root", {field<&Root::range>("range"), field<&Root::duration>("duration")}};
}

Record<Circle> record_of(const Circle*) {
    return {"Circle", {field<&Circle::teleport>("teleport")}};
}

Record<Sprint> record_of(const Sprint*) {
    return {"Sprint", {field<&Sprint::factor>("factor"), field<&Sprint::duration>("duration")}};
}

Record<SlowFall> record_of(const SlowFall*) {
    return {"SlowFall", {field<&SlowFall::max_fall>("max_fall"), field<&SlowFall::duration>("duration")}};
}

} // namespace effect

Record<Attach> record_of(const Attach*) {
    return {"Attach",
            {field<&Attach::model>("model"), field<&Attach::attachment>("attachment"),
             field<&Attach::offset>("offset").defaulted(), field<&Attach::scale>("scale").defaulted(),
             field<&Attach::rotation>("rotation").defaulted()}};
}

// The strings are the keys of the file, so a member can be renamed freely but a string cannot
// without changing the file too. The effect is a nested table, read by the form given in
// variant_form.
Record<AbilityDef> record_of(const AbilityDef*) {
    return {"AbilityDef",
            {field<&AbilityDef::id>("id"), field<&AbilityDef::spell>("spell"), field<&AbilityDef::slot>("slot"),
             field<&AbilityDef::cooldown>("cooldown"), field<&AbilityDef::effect>("effect"),
             field<&AbilityDef::also>("also").defaulted(), field<&AbilityDef::kit>("kit"),
             field<&AbilityDef::attach>("attach").defaulted(), field<&AbilityDef::on_land>("on_land"),
             field<&AbilityDef::visual>("visual").defaulted()}};
}

namespace {

// Lookup by argument type searches the unnamed namespace around AbilityFile, so its overload has
// to stand in an unnamed namespace as well.
Record<AbilityFile> record_of(const AbilityFile*) {
    return {"AbilityFile", {field<&AbilityFile::ability>("ability")}};
}

} // namespace

std::expected<std::vector<AbilityDef>, std::string> read_ability_file(std::string_view text) {
    auto file = from_toml<AbilityFile>(text);
    if (!file) return std::unexpected(std::move(file.error()));
    // A member of a local is not moved implicitly; without the move the whole vector would be
    // copied.
    return std::move(file->ability);
}

// A failure is not fatal: an AbilityList holding the empty result answers null for each index, and
// cast_abilities then skips each wish.
std::vector<AbilityDef> load_ability_file() {
    const EmbeddedFile* file = embedded::game_files().find("abilities.toml");
    if (!file) {
        logger.error("ability file: not embedded");
        return {};
    }
    auto abilities = read_ability_file(file->text());
    if (!abilities) {
        logger.error("ability file: {}", abilities.error());
        return {};
    }
    return std::move(*abilities);
}

} // namespace halvoria::combat
