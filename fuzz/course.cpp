/*
 * Fuzzes the two ways in which a level arrives, as level text and as a share code. Both readers
 * hand their result to `use`, which builds a course from it, asks the questions of a race and
 * writes the level out again. The seeds of both targets are the same small level in the two forms.
 */
#include "course/level_conversion.hpp"
#include "course/queries.hpp"
#include "course/share_code.hpp"
#include "course/testing/box_world.hpp"
#include "target.hpp"
#include "veldra-base/bytes.hpp"

namespace {

using namespace halvoria::course;

// Designated initialisers must keep the order in which `LevelFile` declares its members, so a new
// field goes in at its own place.
LevelFile small_level() {
    return {
        .name = "Steg",
        .map = "azeroth",
        .site = SiteId::Kristallsee,
        .sections = {"Ufer"},
        .pieces = {{.fdid = 1}, {.fdid = 2, .position = {5.0f, 0.0f, 0.5f}, .yaw = 30.0f, .section = 1}},
        .route = {{.walk = true}, {.piece = 1, .at = {5.0f, 0.0f, 0.5f}, .section = 1}},
        .traps = {{.kind = TrapKind::Slide, .period = 6.0f, .reach = 4.0f}},
    };
}

/// A level that the readers accept must also be safe to race on.
void use(const std::optional<LevelFile>& level) {
    // Every model id gets this one box, so no model file is needed, and being static it is built
    // once for all inputs.
    static const SharedShape box = box_shape(3.0f, 3.0f, 1.0f);
    const auto course = level ? course_from_level(*level, [](std::uint32_t) { return box; }) : std::nullopt;
    if (!course) return;
    const auto start = start_spot(*course, 4);
    // `node_near` needs a piece to look from, so it is skipped when nothing lies under the start.
    if (const auto piece = piece_under(*course, start)) (void)node_near(*course, start, *piece, 0);
    (void)trap_in_way(*course, 1, 10.0f, 1.0f, 0.5f);
    (void)level_to_text(level_file_of_course(*course));
}

fuzz::Seeds seeds_of(std::string_view text) {
    return {{text.begin(), text.end()}};
}

const fuzz::Target level{"level", [](fuzz::Input bytes) { use(level_from_text(veldra::text_of(bytes))); },
                         [] { return seeds_of(level_to_text(small_level())); }};

const fuzz::Target share_code{"share-code",
                              [](fuzz::Input bytes) { use(level_from_share_code(veldra::text_of(bytes))); },
                              [] { return seeds_of(level_to_share_code(small_level())); }};

} // namespace
