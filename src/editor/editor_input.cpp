/*
 * Takes one frame of keyboard, mouse and queued actions and applies it to the course being edited.
 * Key presses become actions or, while a text field is active, go into that field. The camera is
 * stepped next, as the directions it yields steer the nudging of the chosen piece; then the
 * actions run, and last come hovering, mouse buttons and the preview, which need the course as the
 * actions left it. An action or a developer switch may start a test run, and the rest of the frame
 * is then skipped.
 */
#include "editor/editor_input.hpp"

#include "base/i18n.hpp"
#include "course/build_job.hpp"
#include "course/ground.hpp"
#include "course/level_conversion.hpp"
#include "course/piece.hpp"
#include "course/share_code.hpp"
#include "course/site.hpp"
#include "editor/dev_switches.hpp"
#include "editor/placing.hpp"
#include "editor/pointer.hpp"
#include "editor/rock_start.hpp"
#include "editor/test_run.hpp"
#include "editor/tray.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/engine.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>

namespace halvoria::editor {
namespace {

/// Characters that a name or search text may hold; spaces are let through beyond it.
constexpr std::size_t longest_text = 40;
/// Metres a nudge moves the chosen piece; with Shift the fine step.
constexpr float nudge_step = 0.5f;
constexpr float fine_nudge_step = 0.1f;
// Turns are in radians: 15 degrees here, and 5 degrees for the free turn below.
constexpr float snapped_turn = 0.2617994f;
constexpr float free_turn = 0.0872665f;
constexpr float next_lift_step = 0.5f;
/// A wheel reported in pixels moves this many pixels to a line.
constexpr float pixels_per_line = 40.0f;

bool is_control(char32_t c) {
    // The ASCII control codes, then delete (127) and the second control block up to 159.
    return c < 32 || (c >= 127 && c <= 159);
}

// Gives the string that typing changes, or null when no field is active. The pointer leads into
// the editor's own data, so it must not be kept past a change to section_names, whose growth can
// move the strings.
std::string* typing_target(Editor& editor) {
    switch (editor.typing) {
    case Typing::None: return nullptr;
    case Typing::Rename: return &editor.course.name;
    case Typing::SectionName: {
        auto& names = editor.course.section_names;
        // Sections count from 1, and names may be shorter than the section asked for: with one
        // name stored, section 3 adds two blank ones and uses index 2. Section 0 adds nothing and
        // gives null.
        while (names.size() < editor.typing_section)
            names.emplace_back();
        return editor.typing_section == 0 ? nullptr : &names[editor.typing_section - 1];
    }
    case Typing::Search: return &editor.tray.search;
    case Typing::CommunitySearch: return &editor.panels.community.search;
    }
    return nullptr;
}

void drop_last_character(std::string& text) {
    if (text.empty()) return;
    std::size_t cut = text.size() - 1;
    // UTF-8 continuation bytes have the form 10xxxxxx, so the cut steps back to the character's
    // first byte. In "aé", three bytes long, it goes from 2 to 1 and leaves "a", not half a
    // character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
}

void copy_to_clipboard(Editor& editor, Clipboard* clipboard) {
    const std::string code = course::level_to_share_code(course::level_file_of_course(editor.course.playable()));
    // A missing clipboard is turned into an Unsupported error, so one branch below reports both
    // kinds of failure.
    const auto written =
        clipboard ? clipboard->set_text(code) : std::unexpected(ClipboardError{ClipboardError::Kind::Unsupported});
    if (!written) {
        editor.say(translate("editor-clipboard-error", {{"error", written.error().text()}}), false);
        return;
    }
    editor.say(translate("editor-code-copied", {{"n", code.size()}}), true);
}

void paste_from_clipboard(Editor& editor, ActionContext& context) {
    const auto text = context.clipboard ? context.clipboard->text() : std::unexpected(ClipboardError{});
    // A missing clipboard, a failed read and a text that is no share code all end as an empty
    // level and give the same message.
    const auto level = text ? course::level_from_share_code(*text) : std::nullopt;
    if (!level) {
        editor.say(translate("editor-clipboard-no-code"), false);
        return;
    }
    // Taken before load_level replaces the course, but pushed to the history only after the load
    // has succeeded, so a refused code adds no undo step.
    const CourseSnapshot before = editor.course.snapshot_with_title();
    if (!editor.load_level(context.data, *level)) {
        editor.say(translate("editor-code-missing-pieces"), false);
        return;
    }
    // The pasted course must not stay tied to the file of the course it replaced.
    editor.course.file.reset();
    editor.course.history.push(before);
    editor.course.unsaved = true;
    rebuild_tiles(editor, context.data);
    request_build(editor, context.wanted, context.pending);
    // The pasted course may stand on another site, far from where the camera looked: it goes there, as after a load.
    focus_camera(context.cameras, editor.course.route.back().position);
    editor.say(translate("editor-code-loaded", {{"site", named("site", course::site_row(editor.course.site).title)}}),
               true);
}

/// Arrows, Q/E and Page Up/Down move the chosen piece, or else change the next one.
void nudge(Editor& editor, const FramePresses& keys, const ViewDirections& view) {
    // Piece 0 is the start and is not nudged. With the Place tool the keys belong to the next
    // piece even while another is selected.
    const bool chosen = editor.selection.selected && *editor.selection.selected != 0 && editor.tool != EditTool::Place;
    if (!chosen) {
        // The next piece turns by the full 15 degrees whether snapping is on or not.
        if (keys.pressed(KeyCode::KeyQ)) editor.placing.turn += snapped_turn;
        if (keys.pressed(KeyCode::KeyE)) editor.placing.turn -= snapped_turn;
        if (keys.pressed(KeyCode::PageUp)) editor.placing.lift += next_lift_step;
        if (keys.pressed(KeyCode::PageDown)) editor.placing.lift -= next_lift_step;
        return;
    }
    // Ctrl with the up and down arrows shifts the route point instead.
    const auto moved = [&](KeyCode code, bool with_ctrl_too) {
        // Gives a length, zero for a key not pressed, so opposite keys pressed in the same frame
        // cancel out. Shift is looked up for each key as it stood at that press.
        if (!keys.pressed(code) || (!with_ctrl_too && keys.modifiers_at(code).ctrl)) return 0.0f;
        return keys.modifiers_at(code).shift ? fine_nudge_step : nudge_step;
    };
    Vec3 offset{0.0f};
    offset += view.forward * (moved(KeyCode::ArrowUp, false) - moved(KeyCode::ArrowDown, false));
    offset += view.right * (moved(KeyCode::ArrowRight, true) - moved(KeyCode::ArrowLeft, true));
    offset.y += moved(KeyCode::PageUp, true) - moved(KeyCode::PageDown, true);
    const float turn_step = editor.snap ? snapped_turn : free_turn;
    float turn = 0.0f;
    if (keys.pressed(KeyCode::KeyQ)) turn += turn_step;
    if (keys.pressed(KeyCode::KeyE)) turn -= turn_step;
    const std::size_t index = *editor.selection.selected;
    // Leaves before begin_edit, so a frame without movement starts no edit. The index check covers
    // a selection that no longer matches the list.
    if ((offset == Vec3(0.0f) && turn == 0.0f) || index >= editor.course.pieces.size()) return;
    editor.course.begin_edit();
    editor.hud_dirty = true;
    PlacedPiece placement = editor.course.pieces[index];
    // Multiplied from the left, the turn is about the world's vertical axis and not about an axis
    // of the piece.
    placement.rotation = course::yaw_rotation(turn) * placement.rotation;
    placement.translation += offset;
    // Goes through set_piece and not straight into the list, because that also carries along the
    // route points standing on the piece. The recheck must follow, since it has to see the new
    // placement.
    editor.course.set_piece(index, placement);
    editor.course.recheck();
}

// The orbit pointers lead into the queried components, so the list is meant for this frame and is
// gathered anew in the next.
std::vector<EditorCamera> collect_cameras(EditorCameraQuery& cameras) {
    std::vector<EditorCamera> found;
    for (auto [orbit, camera, place] : cameras) {
        found.push_back(
            {.orbit = &orbit, .active = camera.is_active, .right = place.right(), .forward = place.forward()});
    }
    return found;
}

CameraInput camera_input(const EditorInput& input, bool ctrl, bool shift) {
    // Brings both kinds of wheel to lines: 80 pixels count as 2 lines, while a wheel that reports
    // lines passes unchanged.
    const float lines =
        input.scroll.unit == ScrollUnit::Pixel ? input.scroll.delta.y / pixels_per_line : input.scroll.delta.y;
    return {.right_held = input.buttons.pressed(MouseButton::Right),
            .middle_held = input.buttons.pressed(MouseButton::Middle),
            .motion = input.motion.delta,
            .wheel = lines,
            .wheel_moved = input.scroll.delta.y != 0.0f,
            .keys_w = input.keys.pressed(KeyCode::KeyW),
            .keys_a = input.keys.pressed(KeyCode::KeyA),
            .keys_s = input.keys.pressed(KeyCode::KeyS),
            .keys_d = input.keys.pressed(KeyCode::KeyD),
            .home = input.keys.just_pressed(KeyCode::Home),
            .ctrl = ctrl,
            .shift = shift,
            .dt = static_cast<float>(input.clock.delta())};
}

/// Metres within which a collider's surface counts as one of the editor's own pieces, and below a piece's bottom at
/// which the search for the scenery goes on.
constexpr float own_piece_margin = 0.1f;
/// Own pieces that a ray passes through at most before it gives up on the scenery below them.
constexpr int most_own_pieces = 16;

/// Where the segment first meets a collider that is not one of the course's pieces, as a fraction of it. The pieces'
/// models are colliders too, but what buries a piece is the site's own scenery.
std::optional<float> scenery_hit(const render::WorldCollision& collision, std::span<const PlacedPiece> pieces,
                                 Vec3 from, Vec3 to) {
    // The segment's length in metres, needed to turn the margin into a fraction of it. The loop
    // does not run for a length of zero, which would otherwise be divided by.
    const float whole = length(to - from);
    float start = 0.0f;
    for (int passed = 0; passed <= most_own_pieces && whole > 0.0f; ++passed) {
        // Each pass casts only the part of the segment not yet searched, from `start` to the end.
        const auto hit = render::collision_raycast(collision, glm::mix(from, to, start), to);
        if (!hit) return std::nullopt;
        // The hit is a fraction of that remaining part. With start at 0.5, a hit at 0.4 lies at
        // 0.7 of the whole segment.
        const float at = start + (1.0f - start) * *hit;
        const Vec3 point = glm::mix(from, to, at);
        // A hit counts as the editor's own when it lies within the margin of some piece's height
        // range and footprint. The collider itself is not asked whose it is, so scenery inside
        // that space is passed over as well.
        const auto own = std::ranges::find_if(pieces, [&](const PlacedPiece& piece) {
            return point.y >= piece.bottom - own_piece_margin && point.y <= piece.top + own_piece_margin &&
                   course::footprint_contains(piece, point, own_piece_margin);
        });
        if (own == pieces.end()) return at;
        // Go on past the piece: on a falling ray below its bottom, on any other beyond the surface met.
        float beyond = at + own_piece_margin / whole;
        // With the ray falling from 100 to 0 and the piece's bottom at 40, the fraction is 60.1 /
        // 100 = 0.601, so the search goes on at height 39.9. The maximum keeps it from stepping
        // back, and the condition keeps the divisor above zero.
        if (to.y < from.y) beyond = std::max(beyond, (from.y - own->bottom + own_piece_margin) / (from.y - to.y));
        // The piece reaches past the end of the segment, so nothing is left to search.
        if (beyond >= 1.0f) return std::nullopt;
        start = beyond;
    }
    // Too many own pieces lay in the way: reported like a ray that met no scenery.
    return std::nullopt;
}

/// The height of the ground that buries a piece: the terrain, and on a site with a rock or buildings whatever of them
/// stands highest there, as the course builder keeps its own pieces above it. None where neither is known.
TerrainHeight burying_ground(const EditorInput& input, const Editor& editor, const TerrainHeight& terrain) {
    const bool has_terrain = static_cast<bool>(terrain);
    // An empty function, not one that finds nothing: the caller can tell by it that no ground is
    // known at all.
    if (!has_terrain && input.collision == nullptr) return {};
    // Both members are filled in whichever source is missing; the one without data answers with
    // nothing. The pieces are borrowed as a span, so the list must not change size while the
    // result is in use.
    course::WorldGround world{
        .terrain_height = has_terrain ? terrain : TerrainHeight([](float, float) { return std::optional<float>(); }),
        .raycast =
            [collision = input.collision, pieces = std::span(editor.course.pieces)](Vec3 from, Vec3 to) {
                return collision ? scenery_hit(*collision, pieces, from, to) : std::nullopt;
            },
    };
    // Asked only within the frame, while the course and the site's row stand as they are.
    return [site = &course::site_row(editor.course.site), world = std::move(world)](float x, float z) {
        // Only x and z choose the spot. A height that is not finite stands for no ground and is
        // handed on as an empty value.
        const float height = course::ground_height(*site, world, Vec3(x, 0.0f, z));
        return std::isfinite(height) ? std::optional(height) : std::nullopt;
    };
}

} // namespace

// Works out which modifiers were down at the moment of each key press by replaying the frame's
// messages in order. The keyboard state shows only how the frame ended: with Ctrl down, S down and
// Ctrl up in one frame, Ctrl reads as released, yet S is still recorded with it.
FramePresses::FramePresses(const Keyboard& keys, std::span<const KeyboardInput> messages) : keys_(&keys) {
    constexpr std::array modifier_keys{KeyCode::ControlLeft, KeyCode::ControlRight, KeyCode::ShiftLeft,
                                       KeyCode::ShiftRight};
    // As each modifier stood before the frame's first message about it; one without a message is as it is held now.
    std::array<bool, modifier_keys.size()> down{};
    for (std::size_t i = 0; i < modifier_keys.size(); ++i) {
        const auto first = std::ranges::find_if(
            messages, [&](const KeyboardInput& m) { return !m.repeat && m.code == modifier_keys[i]; });
        // A first message that is a press means the key was up before, and a release means it was
        // down, hence the negation.
        down[i] = first == messages.end() ? keys.pressed(modifier_keys[i]) : !first->pressed;
    }
    for (const KeyboardInput& message : messages) {
        // Repeats would count a held key as pressed again, and unidentified keys cannot be told
        // apart by code.
        if (message.repeat || message.code == KeyCode::Unidentified) continue;
        // Modifiers only update the running state and are not recorded as presses themselves.
        if (const auto modifier = std::ranges::find(modifier_keys, message.code); modifier != modifier_keys.end()) {
            down[static_cast<std::size_t>(modifier - modifier_keys.begin())] = message.pressed;
            continue;
        }
        // A key pressed twice in one frame keeps the modifiers of its first press.
        const bool seen =
            std::ranges::any_of(first_presses_, [&](const auto& press) { return press.first == message.code; });
        if (message.pressed && !seen)
            first_presses_.emplace_back(message.code,
                                        Modifiers{.ctrl = down[0] || down[1], .shift = down[2] || down[3]});
    }
    held_ = {.ctrl = keys.any_pressed({KeyCode::ControlLeft, KeyCode::ControlRight}),
             .shift = keys.any_pressed({KeyCode::ShiftLeft, KeyCode::ShiftRight})};
}

// A key without a recorded press falls back to the modifiers held at the end of the frame.
Modifiers FramePresses::modifiers_at(KeyCode code) const {
    const auto found = std::ranges::find_if(first_presses_, [&](const auto& p) { return p.first == code; });
    return found == first_presses_.end() ? held_ : found->second;
}

// Fills two lists: `acts` for the editor's own actions and `queued` for those that editor_input
// handles itself, such as saving and the clipboard. Characters are matched first, then keys by
// their code.
void keys_to_actions(const Keyboard& keys, std::span<const KeyboardInput> typed, KeyActions& into) {
    auto& acts = into.acts;
    for (const KeyboardInput& message : typed) {
        // These four are matched by the character typed, because keyboard layouts put them on
        // different keys. The size check leaves out texts of several bytes. Repeats are let
        // through here, so a held plus or minus keeps acting.
        if (!message.pressed || message.key != LogicalKey::Character || message.text.size() != 1) continue;
        switch (message.text[0]) {
        case '+': acts.emplace_back(EditorAction::Grow, 1); break;
        case '-': acts.emplace_back(EditorAction::Grow, -1); break;
        case '[': acts.emplace_back(EditorAction::PieceStep, -1); break;
        case ']': acts.emplace_back(EditorAction::PieceStep, 1); break;
        default: break;
        }
    }
    const FramePresses presses(keys, typed);
    const auto pressed = [&](KeyCode code) { return presses.pressed(code); };
    const auto ctrl = [&](KeyCode code) { return presses.modifiers_at(code).ctrl; };
    const auto shift = [&](KeyCode code) { return presses.modifiers_at(code).shift; };
    if (pressed(KeyCode::Digit1)) acts.emplace_back(EditorAction::Tool, EditTool::Place);
    if (pressed(KeyCode::Digit2)) acts.emplace_back(EditorAction::Tool, EditTool::Select);
    if (pressed(KeyCode::Digit3)) acts.emplace_back(EditorAction::Tool, EditTool::Point);
    if (pressed(KeyCode::Tab)) acts.emplace_back(EditorAction::PieceStep, shift(KeyCode::Tab) ? -1 : 1);
    // Backspace deletes only without Ctrl, while Delete does so with any modifier.
    if (pressed(KeyCode::Delete) || (pressed(KeyCode::Backspace) && !ctrl(KeyCode::Backspace)))
        acts.emplace_back(EditorAction::Delete);
    if (presses.with_ctrl(KeyCode::KeyZ))
        acts.emplace_back(shift(KeyCode::KeyZ) ? EditorAction::Redo : EditorAction::Undo);
    if (presses.with_ctrl(KeyCode::KeyY)) acts.emplace_back(EditorAction::Redo);
    if (presses.with_ctrl(KeyCode::KeyD)) acts.emplace_back(EditorAction::Duplicate);
    if (presses.with_ctrl(KeyCode::KeyF)) acts.emplace_back(EditorAction::Search);
    if (pressed(KeyCode::F2)) acts.emplace_back(EditorAction::Rename);
    // F and C stand for other actions together with Ctrl, so the plain ones have to rule it out or
    // both would fire.
    if (pressed(KeyCode::KeyF) && !ctrl(KeyCode::KeyF)) acts.emplace_back(EditorAction::FrameAll);
    if (pressed(KeyCode::KeyC) && !ctrl(KeyCode::KeyC)) acts.emplace_back(EditorAction::Focus);
    if (pressed(KeyCode::KeyH) || pressed(KeyCode::F1)) acts.emplace_back(EditorAction::Help);
    if (pressed(KeyCode::KeyL)) acts.emplace_back(EditorAction::Levels);
    if (pressed(KeyCode::KeyN)) acts.emplace_back(EditorAction::ProblemNext);
    if (pressed(KeyCode::KeyG)) acts.emplace_back(EditorAction::Snap);
    if (pressed(KeyCode::KeyK)) acts.emplace_back(EditorAction::SectionToggle);
    if (pressed(KeyCode::KeyT)) acts.emplace_back(EditorAction::TrapStep, shift(KeyCode::KeyT) ? -1 : 1);
    if (pressed(KeyCode::KeyX)) acts.emplace_back(EditorAction::TrapRemove);
    // nudge ignores the up and down arrows pressed with Ctrl, so one press never shifts the point
    // and moves the piece as well.
    if (presses.with_ctrl(KeyCode::ArrowUp)) acts.emplace_back(EditorAction::NodeShift, -1);
    if (presses.with_ctrl(KeyCode::ArrowDown)) acts.emplace_back(EditorAction::NodeShift, 1);
    if (pressed(KeyCode::F5)) {
        // The two tests take different roads: with Shift an editor action that runs in its turn
        // among the others, without it a queued action that editor_input handles before any of
        // them.
        if (shift(KeyCode::F5))
            acts.emplace_back(EditorAction::TestHere);
        else
            into.queued.emplace_back(Action::EditorTest);
    }
    if (pressed(KeyCode::F6)) acts.emplace_back(EditorAction::PlayRivals);
    if (pressed(KeyCode::Escape)) acts.emplace_back(EditorAction::Deselect);
    if (presses.with_ctrl(KeyCode::KeyS)) into.queued.emplace_back(Action::EditorSave);
    if (presses.with_ctrl(KeyCode::KeyC)) into.queued.emplace_back(Action::EditorCopy);
    if (presses.with_ctrl(KeyCode::KeyV)) into.queued.emplace_back(Action::EditorPaste);
}

void type_text(Editor& editor, std::span<const KeyboardInput> typed) {
    // Remembered here because Enter and Escape reset editor.typing inside the loop, while the
    // lines after the switch still need to know which field was edited.
    const Typing target_kind = editor.typing;
    const std::size_t section = editor.typing_section;
    // Fetched once for all messages. This holds because nothing in the loop changes the number of
    // section names.
    std::string* target = typing_target(editor);
    if (!target) return;
    for (const KeyboardInput& message : typed) {
        if (!message.pressed) continue;
        switch (field_key(message)) {
        case LogicalKey::Character:
            for (const char32_t c : decode_utf8(message.text)) {
                // The limit counts characters, not bytes: forty times é fits although it takes 80
                // bytes. Text beyond the limit is cut off character by character and not refused
                // as a whole.
                if (is_control(c) || decode_utf8(*target).size() >= longest_text) continue;
                *target += encode_utf8(std::u32string(1, c));
            }
            break;
        case LogicalKey::Space: *target += ' '; break;
        case LogicalKey::Backspace: drop_last_character(*target); break;
        case LogicalKey::Enter:
        case LogicalKey::Escape: editor.typing = Typing::None; break;
        default: break;
        }
        // Both names belong to the course, so editing them leaves something to save; the two
        // search texts do not.
        if (target_kind == Typing::Rename || target_kind == Typing::SectionName) {
            editor.course.unsaved = true;
            editor.course.world_dirty = true;
        }
        editor.hud_dirty = true;
        // A changed search changes the list, and the page shown before may no longer exist in it.
        if (target_kind == Typing::Search) editor.tray.page = 0;
        // The tray's search follows each key, but the community search waits for Enter. The flag
        // set here is taken up by the community tick, which then refreshes the list.
        if (target_kind == Typing::CommunitySearch && message.key == LogicalKey::Enter) {
            editor.panels.community.page = 0;
            editor.panels.community_refresh = true;
        }
    }
    (void)section;
}

// Reads the first two numbers in the text and skips words that are not numbers: "at 12.5 -3" gives
// (12.5, -3). Further words are ignored, and fewer than two numbers give nothing.
std::optional<Vec2> parse_aim(std::string_view text) {
    std::vector<float> numbers;
    for (const std::string_view word : split_white_space(text)) {
        if (const auto number = parse_number<float>(word)) numbers.push_back(*number);
        if (numbers.size() == 2) return Vec2(numbers[0], numbers[1]);
    }
    return std::nullopt;
}

/// The course the game shows on a site without a level of its own: the one built in this run, or else laid out now
/// from the site's seed, on the world as it stands without the editor's pieces.
std::optional<course::Course> site_course(const EditorInput& input, const Editor& editor, const EditorData& data,
                                          SiteId site) {
    const course::BuiltFrom request = course::BuiltFrom::level(site);
    // The same request serves the lookup and the build below, so both lead to the same course. A
    // course found is copied out; laying one out is the fallback, as it has to do the whole work
    // again.
    if (input.built) {
        if (const course::Course* found = input.built->find(request)) return *found;
    }
    return course::build_course(
        request,
        {.load_shape = data.shape_of, .ground = ground_without_pieces(input.collision, input.terrain, editor, site)});
}

// Runs the whole frame of the editor. The steps depend on their order, so a new one has to be
// placed by what it reads: before the actions it sees the course of the last frame, after them the
// changed one.
void editor_input(EditorInput input) {
    Editor& editor = input.editor;
    // The message runs out before the early returns below, so it also fades during a test run.
    if (editor.message.text) {
        editor.message.time -= static_cast<float>(input.clock.delta());
        if (editor.message.time <= 0.0f) editor.message.text.reset();
    }
    // Copied once, since the shortcuts, the text field and the nudge each go through the frame's
    // messages from the start.
    std::vector<KeyboardInput> typed;
    for (const KeyboardInput& message : input.typed.read())
        typed.push_back(message);
    if (editor.testing) {
        // Thrown away, or clicks made during the test would take effect in the editor afterwards.
        input.actions.list.clear();
        return;
    }
    if (!input.data) {
        input.actions.list.clear();
        return;
    }
    const EditorData& data = *input.data;
    // As held at the end of the frame, which is enough for the camera. Shortcuts ask FramePresses
    // for the state at the press instead.
    const bool ctrl = input.keys.any_pressed({KeyCode::ControlLeft, KeyCode::ControlRight});
    const bool shift = input.keys.any_pressed({KeyCode::ShiftLeft, KeyCode::ShiftRight});

    KeyActions frame;
    for (const Action& action : input.actions.take()) {
        if (action.kind == Action::EditorDo)
            frame.acts.push_back(action.editor);
        else
            frame.queued.push_back(action);
    }
    // Taken before the keyboard adds its own actions, so it tells only of those that were already
    // waiting.
    const bool clicked = !frame.acts.empty() || !frame.queued.empty();
    if (editor.typing == Typing::None) {
        keys_to_actions(input.keys, typed, frame);
    } else {
        type_text(editor, typed);
        // Ends typing only after this frame's text has gone into the field, so nothing typed
        // before the action is lost.
        if (clicked) editor.typing = Typing::None;
    }

    std::vector<EditorCamera> cameras = collect_cameras(input.cameras);
    // Dereferences the collision without a check. That holds because camera_step is given this
    // function only when a collision exists.
    const SegmentBlocked blocked = [collision = input.collision](Vec3 from, Vec3 to) {
        return render::collision_raycast(*collision, from, to).has_value();
    };
    const TerrainHeight terrain = input.terrain ? TerrainHeight([heights = input.terrain](float x, float z) {
        return render::terrain_ground_height(*heights, x, z);
    })
                                                : TerrainHeight();
    CameraInput camera = camera_input(input, ctrl, shift);
    // While a text is being typed, Home must not move the camera.
    if (editor.typing != Typing::None) camera.home = false;
    // Has to come before nudge, which moves the piece along the view directions returned here.
    const ViewDirections view = camera_step(editor, cameras, camera, input.collision ? &blocked : nullptr, terrain);
    if (editor.typing == Typing::None) nudge(editor, FramePresses(input.keys, typed), view);

    std::vector<CameraHandle> handles;
    handles.reserve(cameras.size());
    for (const EditorCamera& entry : cameras)
        handles.push_back({entry.orbit, entry.active});
    ActionContext context{.commands = &input.commands,
                          .data = data,
                          .choice = input.choice,
                          .wanted = input.wanted,
                          .pending = input.pending,
                          .clipboard = input.clipboard,
                          .services = input.services,
                          .run = &input.run,
                          .requests = &input.requests,
                          .played = &input.played,
                          .cameras = handles,
                          .view = view};

    // Queued undo steps are gathered here to run before the frame's other actions, while leaving
    // goes to the end. With Undo and Back queued and a Delete waiting, the order is Undo, Delete,
    // Leave.
    std::vector<EditorAction> front;
    for (const Action& action : frame.queued) {
        switch (action.kind) {
        case Action::EditorTest: start_test_run(editor, context, std::nullopt, false); break;
        case Action::EditorSave:
            // The service may be absent, and so may its save function; then the key does nothing.
            if (input.services && input.services->save) input.services->save(editor);
            break;
        case Action::EditorCopy: copy_to_clipboard(editor, input.clipboard); break;
        case Action::EditorPaste: paste_from_clipboard(editor, context); break;
        case Action::EditorUndo: front.emplace_back(EditorAction::Undo); break;
        case Action::EditorBack: frame.acts.emplace_back(EditorAction::Leave); break;
        default: break;
        }
    }
    frame.acts.insert(frame.acts.begin(), front.begin(), front.end());
    for (const EditorAction& action : frame.acts) {
        // Either a queued test above or an action in this loop may have started a run, and the
        // remaining actions must not change the course under it.
        if (editor.testing) break;
        apply_action(action, editor, context);
    }
    if (editor.testing) return;

    // Read after the actions, so that hovering and aiming meet the pieces as they now stand.
    PointerFrame pointer = pointer_frame(input, editor);
    // Comes before mouse_buttons, so that a click acts on what lies under the pointer in this
    // frame and not in the last.
    hover_and_aim(editor, data, burying_ground(input, editor, terrain), pointer);
    dev_switches(editor, context, input.dev, pointer,
                 [&input, &editor, &data](SiteId site) { return site_course(input, editor, data, site); });
    // Asked again because the developer switches can start a test run too.
    if (editor.testing) return;
    mouse_buttons(editor, data, input, pointer);
    // Last, so the preview reflects what the buttons have just placed or chosen.
    update_preview(editor, input.commands);
}

} // namespace halvoria::editor
