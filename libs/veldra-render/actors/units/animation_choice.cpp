/*
 * Decides once a frame which animation a unit's model, or its mount's, should play. The unit's
 * state is reduced to a phase, a kind with a small detail, and an animation is started only when
 * that phase differs from the one stored in the unit. Requested actions come first, then phases
 * that have played out are left, and then the wanted phase is worked out. The helper object lives
 * for a single call, so whatever must last is kept in the unit and the animator.
 */
#include "veldra-render/actors/units/animation_choice.hpp"

#include "veldra-render/models/model_data.hpp"

#include <span>

namespace veldra::render {
namespace {

using Kind = AnimPhase::Kind;
using Entry = std::optional<std::size_t>;

/// Gestures are hurried and cut short, so that the legs soon run again.
constexpr float action_speed = 1.4f;
constexpr float longest_action = 1.0f;
/// Seconds in the air before a drop shows at all, and before a jump becomes a fall.
constexpr float unnoticed_drop_time = 0.35f;
constexpr float longest_jump_time = 1.1f;
/// The range of playback speeds that keeps the feet in step with the ground.
constexpr float slowest_stride = 0.25f;
constexpr float fastest_stride = 4.0f;

class AnimationChoice {
public:
    AnimationChoice(Unit& unit, M2Animator& animator, const AnimFallbacks& fallbacks)
        : unit_(unit), animator_(animator), model_(*animator.model), fallbacks_(fallbacks) {}

    // A new request interrupts even a running action. While an action runs nothing else is chosen,
    // so walking or falling shows again only after it ends.
    void update(Quat facing, float dt) {
        if (start_requested_action()) return;
        leave_finished_phase(dt);
        if (is_in(Kind::Action)) return;

        // Reading the landing also clears it, so it counts for one frame. One that happens during
        // an action is read after it, when the phase is no longer Air, and so shows no landing.
        const AnimPhase wanted = wanted_phase(facing, std::exchange(unit_.landed, false));
        // An empty phase equals no wanted one, so resetting it makes the next choice start its
        // animation afresh. The phase is stored even if the model lacks the animation, which keeps
        // the search from being repeated every frame.
        if (wanted == unit_.anim_phase) return;
        start(wanted);
        unit_.anim_phase = wanted;
    }

private:
    bool is_in(Kind kind) const { return unit_.anim_phase && unit_.anim_phase->kind == kind; }
    Entry find(std::uint16_t id) const { return find_sequence_by_id(model_, id); }
    Entry find_either(std::uint16_t id, std::uint16_t other) const {
        return find(id).or_else([&] { return find(other); });
    }
    // Falls back to the first sequence, so that callers always have an index to return to.
    std::size_t stand_entry() const { return find(anim_id::stand).value_or(0); }

    Entry find_first(std::span<const std::uint16_t> ids) const {
        for (const std::uint16_t id : ids) {
            if (const Entry entry = find(id)) return entry;
        }
        return std::nullopt;
    }

    // Without an entry the model goes on with what it is playing, at its old speed.
    void play(Entry entry, PlayMode mode = PlayMode::loop(), float speed = 1.0f) {
        if (!entry) return;
        animator_.blend_to(*entry, mode);
        animator_.speed = speed;
    }

    // Scales playback by ground speed over the speed the animation was made for: 7 over 3.5 plays
    // at 2, while 20 over 4 would be 5 and is held at 4. An animation without a speed of its own
    // plays at 1.
    void play_stride(Entry entry, float ground_speed) {
        const float own_speed = entry ? model_.sequence(*entry)->move_speed : 0.0f;
        play(entry, PlayMode::loop(),
             own_speed > 0.0f ? std::clamp(ground_speed / own_speed, slowest_stride, fastest_stride) : 1.0f);
    }

    bool start_requested_action() {
        // The requests are cleared even if the model has none of them, so they are not tried again
        // later.
        const Entry entry = find_first(std::exchange(unit_.action_ids, {}));
        if (!entry) return false;
        play(entry, PlayMode::then(stand_entry()), action_speed);
        // The duration is in milliseconds. 700 ms at speed 1.4 take 0.5 s; 2100 ms would take 1.5
        // s and are cut at 1.
        unit_.anim_timer = std::min(model_.duration(*entry) / 1000.0f / action_speed, longest_action);
        unit_.anim_phase = AnimPhase{Kind::Action, model_.sequence(*entry)->id};
        return true;
    }

    void leave_finished_phase(float dt) {
        // Actions, landings and emotes play once and then pass to a looping stand, so the loop
        // mode tells that the animation itself is over.
        const bool played_out = animator_.mode.kind == PlayMode::Kind::Loop;
        if (is_in(Kind::Action)) {
            unit_.anim_timer -= dt;
            if (played_out || !(unit_.anim_timer > 0.0f)) unit_.anim_phase.reset();
        } else if (played_out && is_in(Kind::Land)) {
            unit_.anim_phase.reset();
        } else if (played_out && is_in(Kind::Emote)) {
            // Set to Stand rather than reset, because the stand is already looping and would
            // otherwise be started a second time.
            unit_.anim_phase = AnimPhase{Kind::Stand};
        }
    }

    // The order sets the precedence: inactive, flying, in the air, on the ground. In the air for
    // 0.4 s, a jump is still {Air, 0} and becomes {Air, 1} after 1.1 s, while a drop is {Air, 1}
    // from the start. A drop of up to 0.35 s counts as ground, so that small steps do not
    // interrupt the stride.
    AnimPhase wanted_phase(Quat facing, bool has_landed) const {
        if (unit_.state == UnitState::Inactive) return {Kind::Frozen};
        if (unit_.flying) return {Kind::Fly, unit_.state != UnitState::Standing};
        if (unit_.airborne && (unit_.jumping || unit_.air_time > unnoticed_drop_time)) {
            return {Kind::Air, unit_.air_time > (unit_.jumping ? longest_jump_time : unnoticed_drop_time)};
        }
        return with_landing(ground_phase(facing), has_landed);
    }

    AnimPhase ground_phase(Quat facing) const {
        // A unit that cannot move at either gait stands, even while its state says that it walks.
        const bool is_rooted = unit_.speeds[walk_gait] <= 0.0f && unit_.speeds[run_gait] <= 0.0f;
        if (unit_.state != UnitState::Standing && !is_rooted) {
            return unit_.walks_backwards(facing) ? AnimPhase{Kind::Backward} : AnimPhase{Kind::Move, unit_.gait};
        }
        if (unit_.state == UnitState::Standing && unit_.pending_emote) return {Kind::Emote, *unit_.pending_emote};
        // Handing back the stored phase means no change to update(), so an emote goes on until it
        // has played out or the unit moves.
        return is_in(Kind::Emote) ? *unit_.anim_phase : AnimPhase{Kind::Stand};
    }

    /// A landing comes before standing or moving on, for as long as the unit keeps to one of the two.
    AnimPhase with_landing(AnimPhase on_ground, bool has_landed) const {
        if (on_ground.kind != Kind::Stand && on_ground.kind != Kind::Move) return on_ground;
        const AnimPhase landing{Kind::Land, on_ground.kind == Kind::Move};
        // Starts only out of a visible Air phase, so an unnoticed drop has no landing. Later
        // frames keep it by comparing with the stored phase. If the unit stops during a running
        // landing the detail no longer matches, and the landing is dropped.
        const bool begins = has_landed && is_in(Kind::Air) && landing_entry(landing);
        return begins || unit_.anim_phase == landing ? landing : on_ground;
    }

    Entry landing_entry(AnimPhase landing) const {
        return find(landing.detail ? anim_id::land_running : anim_id::jump_end);
    }

    void start(AnimPhase phase) {
        using namespace anim_id;
        switch (phase.kind) {
        case Kind::Stand: return play(stand_entry());
        case Kind::Move:
            // Even gaits walk and odd ones run. A model with only one of the two uses it for both,
            // at a playback speed that fits the ground.
            return play_stride(phase.detail % 2 == 0 ? find_either(walk, run) : find_either(run, walk),
                               unit_.gait_speed());
        case Kind::Backward: return play_stride(find_either(walk_backwards, walk), unit_.back_speed);
        case Kind::Air: return start_air(phase.detail != 0);
        case Kind::Land: return play(landing_entry(phase), PlayMode::then(stand_entry()));
        case Kind::Fly: return start_flight(phase.detail != 0);
        case Kind::Emote: return start_emote(phase.detail);
        case Kind::Frozen: return play(find(death), PlayMode::once());
        // Never asked for by wanted_phase(); actions are started in start_requested_action().
        case Kind::Action: return;
        }
    }

    // Looks for the pose to hold in three steps: the wanted one, its counterpart, then the
    // fallback table. A short jump begins with the take-off, if the model has one, and passes into
    // that pose. A long fall goes straight to it.
    void start_air(bool is_long) {
        using namespace anim_id;
        const std::uint16_t wanted = is_long ? fall : jump;
        Entry held = find_either(wanted, is_long ? jump : fall);
        if (!held) held = resolve_sequence_with_fallback(fallbacks_, model_, wanted);
        if (const Entry take_off = is_long ? Entry() : find(jump_start)) {
            play(take_off, PlayMode::then(held.value_or(stand_entry())));
        } else {
            play(held);
        }
    }

    /// Without wings, flying looks like swimming.
    void start_flight(bool is_moving) {
        using namespace anim_id;
        const std::uint16_t on_foot = is_moving ? swim : swim_idle;
        play(find_either(unit_.anim_mount ? mount_flight : on_foot, is_moving ? run : stand));
    }

    void start_emote(std::uint16_t id) {
        unit_.pending_emote.reset();
        // The listed ids go before the emote's own number. If neither leads to an animation the
        // stand loops, which leave_finished_phase() takes as played out in the next frame.
        Entry entry = find_first(std::exchange(unit_.emote_ids, {}));
        if (!entry) entry = resolve_sequence_with_fallback(fallbacks_, model_, id);
        play(entry.value_or(stand_entry()), entry ? PlayMode::then(stand_entry()) : PlayMode::loop());
    }

    Unit& unit_;
    M2Animator& animator_;
    const M2Data& model_;
    const AnimFallbacks& fallbacks_;
};

} // namespace

void choose_animation(Unit& unit, Quat facing, M2Animator& animator, const AnimFallbacks& fallbacks, float dt) {
    AnimationChoice(unit, animator, fallbacks).update(facing, dt);
}

void hold_riding_pose(M2Animator& rider) {
    const Entry pose = find_sequence_by_id(*rider.model, anim_id::ride);
    // This is called every frame, so a pose that is already looping must be left alone or it would
    // restart each time. The speed is reset below because a stride may have left another one
    // behind.
    if (!pose || (rider.current == *pose && rider.mode.kind == PlayMode::Kind::Loop)) return;
    rider.play(*pose, PlayMode::loop());
    rider.speed = 1.0f;
}

} // namespace veldra::render
