#pragma once

#include "standin/content/props/finish.hpp"

#include <cstdint>
#include <span>
#include <string_view>

// The shapes of the course pieces, in yards as they appear on a course: flat tops at height 0, lengths along x.
//
// The layout has to succeed on them, which sets three rules. A top to hop onto is 2.4 to 3 across. Nothing rises above
// a top. Decks and stairs have a ledge around the top, 0.6 or more below it, without which a walk onto them fails.
// Any change of a shape draws every laid-out course anew; the tests tell whether the tallest tower still comes about.
namespace standin::props {

struct Family {
    /// Ends the file names; the editor makes an object's name of it.
    std::string_view name;
    /// The seed varies the details.
    Prop (*build)(std::uint32_t seed);
};

std::span<const Family> crate_families(Stuff stuff);
std::span<const Family> beam_families(Stuff stuff);
std::span<const Family> deck_families(Stuff stuff);

/// A big crate on a pallet, to be set side by side with others and walked up.
Prop stair_crate(std::uint32_t seed);
Prop dock(std::uint32_t seed);
Prop launch_pad(std::uint32_t seed);
Prop rune_platform(std::uint32_t seed);

/// An upright barrel whose widest radius is given.
Prop barrel(float radius, float height);
/// A rock that tapers to a point below a flat, grown-over top.
Prop floating_rock(float radius, float depth, std::uint32_t seed);

} // namespace standin::props
