#pragma once

#include "base/editor_action.hpp"
#include "base/own_track.hpp"
#include "base/prelude.hpp"
#include "course/course.hpp"
#include "course/level_file.hpp"
#include "course/shape.hpp"
#include "editor/community_view.hpp"
#include "editor/edited_course.hpp"
#include "editor/history.hpp"
#include "editor/library_list.hpp"
#include "editor/model_library.hpp"
#include "editor/move_check.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/tasks/task.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The course editor's one resource, and the questions it answers about the course it edits.
namespace halvoria::editor {

using course::CourseTrap;
using course::PlacedPiece;
using course::RouteNode;
using course::SharedShape;
using course::SiteId;
using course::TrapKind;

/// Component: a root node of the editor's display; every rebuild replaces them all.
struct EditorPanel {};

/// Component: spawned by the editor, and despawned when it is left.
struct EditorThing {};

/// Seconds that a status message stays.
inline constexpr float message_seconds = 6.0f;

/// The special pieces of the tray, in the order it shows them.
enum class Special : std::uint8_t { Pad, Ride, Spin, Mount, Goal };

/// What a click with the Build tool puts down.
enum class PickKind : std::uint8_t { Tile, Trap, Special };

/// One entry of the tray's tiles: a model and the size that a new copy starts with.
struct Tile {
    std::uint32_t fdid = 0;
    float scale = 1.0f;
    Tab tab = Tab::Crates;

    bool operator==(const Tile&) const = default;
};

/// One thing the tray offers.
struct TrayEntry {
    enum class Kind : std::uint8_t { BuiltIn, Object, Trap, Special };
    using enum Kind;

    Kind kind = BuiltIn;
    /// An index into `EditorTray::tiles`, a FileDataID, a `TrapKind` or a `Special`.
    std::uint32_t value = 0;

    bool operator==(const TrayEntry&) const = default;
};

/// The verdict on one step of the route, from a point to the next.
struct StepCheck {
    bool fails = false;
    /// How the move is made, or why it fails.
    std::string text;

    bool operator==(const StepCheck&) const = default;
};

/// Where the next piece would go, and whether it may.
struct PlaceAim {
    /// False for a problem; `text` is then the player's short reason.
    bool works = false;
    std::string text;
    /// The route point a click adds.
    RouteNode point;
    PlacedPiece piece;
    bool ok = false;
    /// The model cannot be stood on.
    bool decor = false;
};

/// The green area that a runner on the base point can reach, at the height of the next piece.
struct ReachZone {
    /// Directions in the zone.
    static constexpr std::size_t directions = 48;

    /// Metres from `centre` to the edge, for directions i x 7.5 degrees, (cos a, 0, sin a). Empty when nothing can
    /// be reached.
    std::vector<float> radii;
    /// Why nothing can be reached, already translated.
    std::optional<std::string> too_high;
    Vec3 centre{0.0f};
    float height = 0.0f;

    /// The edge distance in a horizontal direction, between samples linearly.
    [[nodiscard]] float radius_towards(Vec2 direction) const;
};

/// The green and the red copy of the aimed model.
struct Preview {
    std::optional<Entity> green;
    std::optional<Entity> red;
    std::uint32_t fdid = 0;
};

/// Where typed keys go.
enum class Typing : std::uint8_t { None, Rename, SectionName, Search, CommunitySearch };

/// An orbit camera's view, kept over a test run.
struct SavedCamera {
    Vec3 focus{0.0f};
    float distance = 0.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;

    bool operator==(const SavedCamera&) const = default;
};

/// A piece being dragged with the Edit tool.
struct Drag {
    enum class State : std::uint8_t { None, Held, Moved };

    std::size_t piece = 0;
    /// The height of the point where the piece was grabbed; the pointer moves it in that plane.
    float grab_height = 0.0f;
    /// The piece's translation minus the grab point.
    Vec3 offset{0.0f};
    State state = State::None;
};

/// The last left press off the interface.
struct Press {
    bool valid = false;
    /// Logical pixels.
    Vec2 pressed_at{0.0f};
};

/// What the share panel made of the clipboard.
struct SharePaste {
    std::optional<course::LevelFile> level;
    /// A warning beside a level, or the reason there is none. Translated.
    std::optional<std::string> message;
};

/// What the editor reads of the game data. Tests fill it with blocks.
struct EditorData {
    /// Null when the model cannot be read. May read files.
    course::ShapeLookup shape_of;
    /// Whether the storage holds the file.
    std::function<bool(std::uint32_t fdid)> has_file;
    /// The listfile path of a file.
    std::function<std::optional<std::string>(std::uint32_t fdid)> path_of;
    /// The model's readable name in the current language; without an object word it is `fallback`, after the style
    /// word when the file name has one.
    std::function<std::string(std::uint32_t fdid, std::string_view fallback)> name_of;
};

/// The status line, translated.
struct EditorMessage {
    std::optional<std::string> text;
    /// Seconds that it still stays.
    float time = 0.0f;
    /// A confirmation rather than a refusal or a warning.
    bool ok = false;

    /// Replaces the line for `message_seconds`.
    void say(std::string line, bool confirms);
};

/// What the editor keeps of the game data and of the world so as not to read or spawn it again.
struct EditorCaches {
    std::map<std::uint32_t, std::string> names;
    /// Null: the model cannot be read.
    std::map<std::uint32_t, SharedShape> shapes;
    std::map<std::uint32_t, Task<SharedShape>> measuring;
    std::vector<std::uint32_t> measure_queue;
    /// The object library as last seen.
    SharedCatalog library;
    /// The spawned piece models, in piece order.
    std::vector<std::pair<Entity, std::uint32_t>> piece_entities;

    /// The model's walkable shape, read at once on first use and kept, failures too.
    SharedShape shape_of(const EditorData& data, std::uint32_t fdid);

    /// Asks for the model's shape in the background.
    void queue_measure(std::uint32_t fdid);
};

/// The course being edited, with its name, its file and the verdicts on its moves. The undo history keeps its lists,
/// the `EditedCourse`, with its site, and its name and file where another course took its place.
struct EditorCourse : EditedCourse {
    std::string name;
    SiteId site = SiteId::Fennhalde;
    /// The own-track file it was loaded from or saved to.
    std::optional<std::filesystem::path> file;
    bool unsaved = false;
    History history;
    /// The piece models must follow the course.
    bool world_dirty = true;
    /// A new course on a site with a rock: where its start piece was put, at the rock's axis, until the rock has
    /// arrived and the start moves off it (`move_start_off_rock`).
    std::optional<Vec3> start_at_axis;

    /// The site's scenery, for the moves that would go through a wall of it (`watch_scenery`).
    SceneryHit scenery;

    // The route's moves, one entry per step from point i to i + 1.
    std::vector<StepCheck> checks;
    /// The point numbers (i + 1) of the failing steps.
    std::vector<std::size_t> problems;
    std::size_t problem_cursor = 0;

    /// The lists alone, as the undo history keeps them.
    EditedCourse& lists() { return *this; }

    /// What the undo history keeps of it before an edit.
    CourseSnapshot snapshot() const { return {*this, site}; }

    /// What the undo history keeps of it before another course takes its place: its name and file too.
    CourseSnapshot snapshot_with_title() const { return {*this, site, CourseTitle{name, file}}; }

    /// One step back or forward in the history. False when there is none.
    bool undo() { return step_through_history(true); }
    bool redo() { return step_through_history(false); }

    /// A new course whose start waits for the rock to arrive: the pieces that a player would place around it now would
    /// stand inside the rock once the start has moved off it, so the course takes no edits yet.
    bool start_settling() const { return start_at_axis.has_value(); }

    /// Before a change: one undo step, after which the course is not saved and its models must follow it.
    void begin_edit();

    /// Judges every move of the route again.
    void recheck();

    /// As `recheck`, after only piece `index` (and the points on it) moved from where `before` stood: the moves that
    /// it could not have touched keep their verdicts.
    void recheck_piece(std::size_t index, const PlacedPiece& before);

    /// The course as the race and the level file see it.
    [[nodiscard]] course::Course playable() const;

    [[nodiscard]] course::LevelFile level_file() const;

private:
    bool step_through_history(bool undo);
};

/// What the player has chosen on the course and in the list of own tracks.
struct EditorSelection {
    /// A piece index.
    std::optional<std::size_t> selected;
    /// A route point index.
    std::optional<std::size_t> selected_point;
    /// The piece under the pointer.
    std::optional<std::size_t> hovered;
    /// The own track whose Delete was clicked once.
    std::optional<std::size_t> delete_armed;

    /// Forgets the chosen piece and point, and a Delete half done.
    void clear();
};

/// The next piece: what it is, how it stands, and where it would go.
struct EditorPlacing {
    PickKind pick_kind = PickKind::Tile;
    /// A `TrapKind` or a `Special`, by `pick_kind`.
    std::uint8_t pick_item = 0;
    /// Index into the tray's `tiles`.
    std::size_t tile = 0;
    /// Radians.
    float turn = 0.0f;
    float scale = 1.0f;
    /// Metres above the base point.
    float lift = 0.0f;
    std::optional<PlaceAim> aim;
    std::optional<ReachZone> zone;
    Preview preview;
    /// A model chosen before its shape was known.
    std::optional<std::uint32_t> pending_pick;
};

/// What the tray shows, and the player's favourite and recent models.
struct EditorTray {
    Tab tab = Tab::Crates;
    /// 0 all, 1 favourites, 2 recent, 3 to 12 one library kind (kind = view - 3).
    std::uint8_t view = 0;
    /// 255: all expansions.
    std::uint8_t era = 255;
    std::string search;
    /// Nine tiles to a page.
    std::size_t page = 0;
    std::vector<Tile> tiles;
    std::optional<TrayEntry> hover_entry;
    /// The All tab's models with the filter they were made for; `tray_tiles` makes it again when that changes.
    std::optional<LibraryList> library_list;
    std::vector<std::uint32_t> favourites;
    /// Newest first.
    std::vector<std::uint32_t> recent;
    /// Whether `favourites` and `recent` have been taken from the settings.
    bool prefs_loaded = false;
    /// They changed: the settings must take them and be saved.
    bool prefs_changed = false;
};

/// What the editor asks of its orbit cameras.
struct EditorView {
    /// A point to glide to.
    std::optional<Vec3> look_at;
    bool frame_all = false;
    std::optional<SavedCamera> camera_before_test;
    /// Seconds during which the view is kept clear of terrain and buildings.
    float clear_view_time = 0.0f;
};

/// What is shown over the course, and what its windows hold. The share and community windows are the community
/// view's to open.
struct Panels {
    bool help = false;
    bool advanced = false;
    bool levels = false;
    bool intro = false;
    /// The intro was finished: the settings take note.
    bool intro_done = false;
    /// The action that waits for an answer to "not saved".
    std::optional<EditorAction> confirm;
    /// The file of the own track that a waiting load or play is for.
    std::optional<std::filesystem::path> parked_track;
    /// What the share panel made of the clipboard.
    SharePaste paste;
    /// The community tracks as the editor shows them.
    CommunityView community;
    bool community_refresh = false;
    std::vector<course::OwnTrack> own_tracks;

    /// Closes the help, the advanced panel, the list of own tracks and the intro.
    void close();
};

/// Resource: everything the course editor knows, from one visit to the next.
struct Editor {
    EditorCourse course;

    EditTool tool = EditTool::Place;
    /// 0.5 m and 15 degrees.
    bool snap = true;

    EditorSelection selection;

    EditorPlacing placing;

    EditorTray tray;

    EditorCaches caches;

    EditorMessage message;

    Typing typing = Typing::None;
    /// The section, from 1, whose name is being typed.
    std::size_t typing_section = 0;

    EditorView camera;

    Panels panels;

    /// The display must be built again.
    bool hud_dirty = true;

    // A test run.
    bool testing = false;
    /// One frame: the test has just begun.
    bool test_starting = false;
    /// 255: none.
    std::uint8_t mode_before_test = 255;
    std::uint32_t build_ticket = 0;

    /// A course has been opened since the game started.
    bool opened = false;

    // The input system's.
    Drag drag;
    Press press;
    /// The pointer was over the interface when the last frame ended.
    bool over_panel = false;
    /// The demonstration build runs.
    bool demo_build = false;

    /// Replaces the status line for `message_seconds`.
    void say(std::string text, bool ok);

    /// A piece of the model whose standable point (its origin when it has none) sits on the spot.
    std::optional<PlacedPiece> piece_at(const EditorData& data, std::uint32_t fdid, float scale, float yaw, Vec3 spot);

    /// Starts a course of one start piece on `site`.
    void new_course(const EditorData& data);

    /// False, and nothing changed, when a model cannot be read or no route point stands on a piece.
    bool load_level(const EditorData& data, const course::LevelFile& level);

    /// Chooses a model of the library for placing, once its shape is known.
    void pick_model(std::uint32_t fdid);
};

/// The stored form of "one section, chosen by hand" in `EditedCourse::section_starts`.
inline constexpr std::size_t one_section = std::numeric_limits<std::size_t>::max();

/// Sections and the section of every route point.
struct RouteSections {
    std::size_t count = 1;
    std::vector<std::size_t> of_point;
};

RouteSections route_sections(const EditedCourse& course);

/// The name of a course that has none of its own: "<site> - own track".
std::string own_track_name(SiteId site);

/// Section n, from 1: its own name, the site's, or "Section n".
std::string section_name(const EditorCourse& course, std::size_t n);

/// The trap that belongs to route point n. Platforms are stored one point back.
std::optional<std::size_t> trap_at_point(const EditedCourse& course, std::size_t n);

/// Whether the kind's part stands on the piece of the point after its `node`.
bool stored_one_back(TrapKind kind);

/// The model's readable name, kept in `names`.
std::string model_info(EditorCaches& caches, const EditorData& data, std::uint32_t fdid);

/// The site of a level's World of Warcraft map.
SiteId site_of_map_name(std::string_view map);

/// The start piece of a course that has no built-in level.
inline constexpr std::uint32_t start_piece_model = 190088;
inline constexpr float start_piece_scale = 0.6f;
/// Yards above the water at which the start piece's standable point is put.
inline constexpr float start_piece_lift = 0.5f;

} // namespace halvoria::editor
