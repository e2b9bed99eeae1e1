/*
 * Holds the fixed tables that say which moves and models each of the five difficulties is built
 * from. Every tier has a namespace of its own, so the same list names can be used again without
 * clashing. A LayoutTier only points into these lists, which works because they are constants that
 * live as long as the program. The tiers are then gathered, easiest first, into layout_tiers,
 * where a layout looks them up.
 */
#include "course/tiers.hpp"

#include <utility>

namespace halvoria::course {
namespace {

using enum StepKind;

// Each model entry: FileDataID, smallest scale, largest scale, weight.

namespace tier0 {
// Weights count relative to their sum, here 6.5, so by weight alone a Hop comes up in 3 / 6.5 or
// about 46 percent of draws. They need not add up to 1, but changing one shifts the share of the
// others.
constexpr StepChoice steps[] = {{Hop, 3.0f}, {Stairs, 1.2f}, {Deck, 1.5f}, {Zigzag, 0.8f}};
constexpr ModelChoice crates[] = {{198163, 1.4f, 1.7f, 2.0f}, {198168, 1.2f, 1.5f, 1.5f}, {199563, 1.4f, 1.7f, 1.5f},
                                  {949525, 1.3f, 1.5f, 1.0f}, {189811, 1.0f, 1.2f, 1.0f}, {189827, 0.7f, 0.8f, 0.6f},
                                  {190536, 0.8f, 0.9f, 0.6f}};
constexpr ModelChoice beams[] = {{189510, 0.9f, 1.0f, 1.0f}};
constexpr ModelChoice decks[] = {{190657, 0.8f, 0.9f, 1.0f}, {190599, 0.8f, 0.9f, 1.0f}, {190620, 0.7f, 0.8f, 0.8f}};
// The same model may have another size in another role: 199563 is scaled 1.4 to 1.7 as a crate and
// 1.0 to 1.2 here.
constexpr ModelChoice run_pieces[] = {{198165, 1.2f, 1.4f, 1.0f}, {199563, 1.0f, 1.2f, 1.0f}};
constexpr ModelChoice stairs[] = {{198163, 1.4f, 1.6f, 1.0f}, {198168, 1.2f, 1.4f, 1.0f}};
// Filled by position. The run pieces and the stairs have the same type, so swapping them would
// still compile and only show in the finished course. The last pair is the lowest and highest rise
// of a jump.
constexpr LayoutTier tier{steps, {{crates, beams, decks}, run_pieces, stairs, {0.3f, 0.9f}}};
} // namespace tier0

namespace tier1 {
// Stairs almost catch up with hops here, 1.8 against 2.0 of a sum of 7.4.
constexpr StepChoice steps[] = {{Hop, 2.0f},  {Stairs, 1.8f}, {Beam, 1.0f},
                                {Deck, 1.0f}, {Zigzag, 0.8f}, {UpDown, 0.8f}};
constexpr ModelChoice crates[] = {{190885, 1.1f, 1.3f, 1.5f}, {197238, 1.1f, 1.3f, 1.5f}, {875928, 0.9f, 1.0f, 0.8f},
                                  {198165, 1.4f, 1.7f, 1.0f}, {189642, 1.3f, 1.5f, 0.6f}, {949525, 1.2f, 1.4f, 1.0f}};
constexpr ModelChoice beams[] = {{189510, 0.9f, 1.0f, 1.0f}, {198096, 1.6f, 1.8f, 0.8f}};
constexpr ModelChoice decks[] = {{194941, 0.6f, 0.7f, 1.0f}, {195550, 0.8f, 0.9f, 1.0f}};
constexpr ModelChoice run_pieces[] = {{198165, 1.2f, 1.4f, 1.0f}, {197238, 0.8f, 0.9f, 1.0f}};
constexpr ModelChoice stairs[] = {{198163, 1.4f, 1.6f, 1.0f}, {198168, 1.2f, 1.4f, 1.0f}, {198165, 1.5f, 1.7f, 1.0f}};
constexpr LayoutTier tier{steps, {{crates, beams, decks}, run_pieces, stairs, {0.5f, 1.0f}}};
} // namespace tier1

namespace tier2 {
// Beams lead with 3.0 of 8.5, about 35 percent.
constexpr StepChoice steps[] = {{Beam, 3.0f}, {Hop, 1.5f}, {Zigzag, 1.5f}, {Deck, 1.0f}, {Drop, 0.5f}, {UpDown, 1.0f}};
constexpr ModelChoice crates[] = {
    {198163, 1.1f, 1.3f, 1.0f}, {198165, 1.3f, 1.5f, 1.0f}, {190087, 0.35f, 0.45f, 1.0f}, {199563, 1.1f, 1.3f, 0.8f}};
// 190087 also serves as a crate in this tier, at nearly the same scale.
constexpr ModelChoice beams[] = {
    {190091, 0.45f, 0.55f, 1.5f}, {189510, 0.9f, 1.0f, 1.0f}, {195547, 0.8f, 0.9f, 1.0f}, {190087, 0.35f, 0.4f, 0.8f}};
constexpr ModelChoice decks[] = {{190088, 0.3f, 0.35f, 1.0f}, {195550, 0.8f, 0.9f, 1.0f}};
constexpr ModelChoice run_pieces[] = {{199563, 1.0f, 1.2f, 1.0f}, {198165, 1.2f, 1.3f, 1.0f}};
constexpr ModelChoice stairs[] = {{198163, 1.4f, 1.6f, 1.0f}};
// The rise does not grow with every tier: this one asks for less height than the tier before it,
// 0.4 to 0.9 against 0.5 to 1.0.
constexpr LayoutTier tier{steps, {{crates, beams, decks}, run_pieces, stairs, {0.4f, 0.9f}}};
} // namespace tier2

namespace tier3 {
// Hop and Deck share the lead with 2.0 each of 8.7, about 23 percent apiece.
constexpr StepChoice steps[] = {{Hop, 2.0f}, {Deck, 2.0f}, {Beam, 1.5f}, {Drop, 1.0f}, {UpDown, 1.2f}, {Stairs, 1.0f}};
constexpr ModelChoice crates[] = {{189811, 1.0f, 1.2f, 1.5f},
                                  {1709762, 0.55f, 0.65f, 1.0f},
                                  {190886, 0.9f, 1.0f, 1.0f},
                                  {949525, 1.2f, 1.4f, 1.0f},
                                  {198163, 1.3f, 1.5f, 1.0f}};
constexpr ModelChoice beams[] = {{189469, 0.7f, 0.8f, 1.0f}, {189510, 0.9f, 1.0f, 1.0f}};
constexpr ModelChoice decks[] = {{190599, 0.8f, 0.9f, 1.0f}, {189375, 0.7f, 0.8f, 0.8f}, {190657, 0.8f, 0.9f, 1.0f}};
constexpr ModelChoice run_pieces[] = {{189811, 0.6f, 0.7f, 1.0f}, {949525, 0.9f, 1.0f, 1.0f}};
constexpr ModelChoice stairs[] = {{198163, 1.4f, 1.6f, 1.0f}, {198165, 1.5f, 1.7f, 1.0f}};
constexpr LayoutTier tier{steps, {{crates, beams, decks}, run_pieces, stairs, {0.6f, 1.1f}}};
} // namespace tier3

namespace tier4 {
// Stairs are rare by now, 0.6 of 9.0 or about 7 percent, and beams lead again.
constexpr StepChoice steps[] = {{Beam, 2.5f},   {Hop, 2.0f},    {Deck, 1.5f},
                                {Zigzag, 1.0f}, {Stairs, 0.6f}, {UpDown, 1.4f}};
constexpr ModelChoice crates[] = {{189825, 1.0f, 1.1f, 1.0f},
                                  {197707, 0.6f, 0.7f, 0.6f},
                                  {199563, 1.2f, 1.4f, 1.0f},
                                  {198168, 1.0f, 1.2f, 1.0f},
                                  {197238, 1.0f, 1.1f, 1.0f}};
constexpr ModelChoice beams[] = {{189226, 1.1f, 1.3f, 1.0f}, {194940, 0.6f, 0.7f, 1.0f}, {189469, 0.7f, 0.8f, 0.8f}};
constexpr ModelChoice decks[] = {{194941, 0.6f, 0.7f, 1.0f}, {189610, 0.45f, 0.5f, 0.8f}, {192299, 0.7f, 0.8f, 0.8f}};
// 189469 is a beam at 0.7 to 0.8 and is shrunk to about a third of that as a run piece.
constexpr ModelChoice run_pieces[] = {{189469, 0.25f, 0.3f, 1.0f}, {199563, 1.0f, 1.2f, 1.0f}};
constexpr ModelChoice stairs[] = {{198168, 1.2f, 1.4f, 1.0f}, {198165, 1.5f, 1.7f, 1.0f}};
// The highest rise of all tiers, 1.1, must stay within what a jump can climb; jump_reach gives no
// distance for 1.65.
constexpr LayoutTier tier{steps, {{crates, beams, decks}, run_pieces, stairs, {0.7f, 1.1f}}};
} // namespace tier4

} // namespace

// The position in the array is the tier's number. constinit makes the compiler fill the table, so
// code that runs during start-up in other source files can already read it. An entry forgotten
// here would not be an error but leave an empty tier at the end.
constinit const std::array<LayoutTier, tier_count> layout_tiers{tier0::tier, tier1::tier, tier2::tier, tier3::tier,
                                                                tier4::tier};

std::string_view step_kind_name(StepKind kind) {
    // Must follow the order of StepKind, since the value is used as the index: Stairs is 4 and
    // finds the fifth name. A new kind needs its name at the same place. The views point to
    // literals and stay valid after the return.
    static constexpr std::string_view names[] = {"Hop",  "Zigzag", "Beam",   "Deck", "Stairs",
                                                 "Drop", "UpDown", "Launch", "Ride", "Gallop"};
    return names[std::to_underlying(kind)];
}

} // namespace halvoria::course
