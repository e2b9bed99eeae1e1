/*
 * Steps the trap of one route point through a fixed cycle of kinds, removes it, or changes one of
 * its values. Each of the three actions finds the point through trap_point and then looks for a
 * trap on it. A change keeps a fixed order: begin_edit opens the undo step before the list of
 * traps is touched, then comes the edit, then recheck.
 */
#include "editor/trap_edits.hpp"

#include "base/i18n.hpp"
#include "course/geometry.hpp"
#include "editor/trap_builder.hpp"
#include "editor/tray.hpp"
#include "veldra-base/numbers.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace halvoria::editor {
namespace {

/// The trap kinds that T steps through; position 0 is no trap.
constexpr std::array<std::optional<TrapKind>, 15> trap_cycle{
    std::nullopt,   TrapKind::Saw,  TrapKind::SawPad,  TrapKind::Spikes, TrapKind::Fire,
    TrapKind::Wind, TrapKind::Roll, TrapKind::Crumble, TrapKind::Float,  TrapKind::Slide,
    TrapKind::Spin, TrapKind::Ride, TrapKind::Pad,     TrapKind::Ice,    TrapKind::Mount};

/// The point whose trap the actions change: the chosen one, never the start, else the last.
std::optional<std::size_t> trap_point(const EditorSelection& selection, const EditedCourse& course) {
    // A chosen point that is the start or lies past the end of the route gives nothing; it does
    // not fall back to the last point. Without a choice the route needs two points, since a single
    // one is the start.
    if (selection.selected_point) {
        if (*selection.selected_point != 0 && *selection.selected_point < course.route.size())
            return selection.selected_point;
        return std::nullopt;
    }
    if (course.route.size() >= 2) return course.route.size() - 1;
    return std::nullopt;
}

/// The trap panel's controls stop where loading a level would change the value.
void change_trap(CourseTrap& trap, TrapField field, int step) {
    const auto s = static_cast<float>(step);
    switch (field) {
    case TrapField::Period: trap.period = std::clamp(trap.period + 0.25f * s, 1.0f, 20.0f); break;
    case TrapField::Phase: {
        // Keeps the phase from 0 up to, but not including, 1 in both directions: 0.0 with one step
        // down is -0.1, which becomes 0.9. A tiny negative remainder can round to exactly 1.0 when
        // 1 is added, hence the last test.
        float phase = std::fmod(trap.phase + 0.1f * s, 1.0f);
        if (phase < 0.0f) phase += 1.0f;
        trap.phase = phase >= 1.0f ? 0.0f : phase;
        break;
    }
    case TrapField::Reach:
        if (trap.kind == TrapKind::Mount) {
            // Goes in whole numbers from 1 upwards, because make_trap counts this reach in route
            // points.
            trap.reach = std::max(trap.reach + s, 1.0f);
        } else if (trap.kind == TrapKind::Spin) {
            trap.reach += 0.1f * s;
        } else {
            const float moved = trap.reach + 0.5f * s;
            // A travel of 0 or less would be read back as the kind's usual one.
            const bool travels =
                trap.kind == TrapKind::Float || trap.kind == TrapKind::Slide || trap.kind == TrapKind::Ride;
            // A step that would end at 0 or below is dropped, not cut to a limit: 0.5 with one
            // step down stays 0.5. For the remaining kinds the value may pass zero.
            trap.reach = travels && moved <= 0.0f ? trap.reach : moved;
        }
        break;
    // Each step is an eighth of a full turn, in radians.
    case TrapField::Turn: trap.across = course::turned(trap.across, static_cast<float>(step) * 0.7853982f); break;
    case TrapField::Span: trap.span = std::clamp(trap.span + 0.25f * s, 0.4f, 8.0f); break;
    case TrapField::Length: trap.length = std::clamp(trap.length + 0.25f * s, 0.4f, 12.0f); break;
    }
}

} // namespace

void step_trap(EditorCourse& course, const EditorSelection& selection, EditorMessage& message, int step) {
    const auto n = trap_point(selection, course);
    if (!n) {
        message.say(translate("work-pick-point-first"), false);
        return;
    }
    const auto existing = trap_at_point(course, *n);
    int c = 0;
    if (existing) {
        const TrapKind kind = course.traps[*existing].kind;
        c = static_cast<int>(std::ranges::find(trap_cycle, std::optional(kind)) - trap_cycle.begin());
    }
    const int count = static_cast<int>(trap_cycle.size());
    for (int k = 1; k <= count; ++k) {
        // Wraps in both directions: from no trap (0) with step -1 the first try is position 14,
        // Mount. On the last route point make_trap refuses it, as no move follows, and the next
        // try, 13, finds Ice.
        const auto& kind = trap_cycle[static_cast<std::size_t>(rem_euclid(c + step * k, count))];
        std::optional<CourseTrap> trap;
        if (kind) {
            trap = make_trap(*kind, *n, course.route);
            if (!trap) continue;
        }
        course.begin_edit();
        // The replacement has make_trap's usual values, so adjustments to the old trap do not
        // carry over. It goes to the end of the list, which is therefore not in route order.
        if (existing) course.traps.erase(course.traps.begin() + static_cast<std::ptrdiff_t>(*existing));
        if (trap) course.traps.push_back(*trap);
        course.recheck();
        message.say(translate("work-point-trap",
                              {{"n", *n}, {"trap", kind ? trap_kind_label(*kind) : translate("work-no-trap")}}),
                    true);
        return;
    }
}

void remove_trap(EditorCourse& course, const EditorSelection& selection, EditorMessage& message) {
    const auto n = trap_point(selection, course);
    if (!n) return;
    const auto existing = trap_at_point(course, *n);
    if (!existing) return;
    // Reached only with a trap to remove, so that a press without one opens no undo step.
    course.begin_edit();
    course.traps.erase(course.traps.begin() + static_cast<std::ptrdiff_t>(*existing));
    course.recheck();
    message.say(translate("work-trap-removed"), true);
}

void trap_param(EditorCourse& course, const EditorSelection& selection, EditorMessage& message, TrapField field,
                int step) {
    const auto n = trap_point(selection, course);
    if (!n) return;
    const auto existing = trap_at_point(course, *n);
    if (!existing) {
        message.say(translate("work-no-trap-here"), false);
        return;
    }
    course.begin_edit();
    change_trap(course.traps[*existing], field, step);
    course.recheck();
}

} // namespace halvoria::editor
