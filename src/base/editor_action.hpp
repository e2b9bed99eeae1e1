#pragma once

#include "base/community_action.hpp"

#include <cstdint>
#include <string>

namespace halvoria::editor {

/// The Build tool, the Edit tool, and moving a route point.
enum class EditTool : std::uint8_t { Place, Select, Point };

/// The tabs of the tray.
enum class Tab : std::uint8_t { Crates, Beams, Decks, All, Traps, Special };

enum class TrapField : std::uint8_t { Period, Phase, Reach, Turn, Span, Length };

/// The answers to "not saved".
enum class ConfirmChoice : std::uint8_t { Save, Discard, Cancel };

} // namespace halvoria::editor

namespace halvoria {

/// A command of the course editor: `EditorAction::Undo`, `{EditorAction::Tool, EditTool::Place}`.
struct EditorAction {
    /// The comment on a kind says what its `value` and `second` are.
    enum class Kind : std::uint8_t {
        /// An `EditTool`.
        Tool,
        /// A step.
        PieceStep,
        /// A `Tab`.
        Tab,
        /// A slot of the tray page.
        Tile,
        Undo,
        Redo,
        /// A step.
        Grow,
        Delete,
        Duplicate,
        Focus,
        FrameAll,
        Help,
        /// A step.
        BrowserPage,
        Search,
        /// A step.
        Turn,
        /// A step.
        Lift,
        Advanced,
        IntroDone,
        /// A step.
        TrapStep,
        TrapRemove,
        /// A `TrapField` and a step.
        TrapParam,
        SectionToggle,
        SectionName,
        Levels,
        LevelNew,
        /// An own track.
        LevelLoad,
        /// An own track, and whether with rivals.
        LevelPlay,
        /// An own track.
        LevelDelete,
        Rename,
        ProblemNext,
        Snap,
        TestHere,
        PlayRivals,
        /// A step.
        NodeShift,
        Deselect,
        Leave,
        /// A `ConfirmChoice`.
        Confirm,
        /// A view of the library.
        LibView,
        /// A step.
        LibEra,
        Favorite,
        Share,
        ShareCopy,
        SharePaste,
        ShareImport,
        Community,
        /// See `community`.
        Com,
        Publish,
    };
    using enum Kind;

    constexpr EditorAction(Kind of = Kind::Tool) : kind(of) {}
    constexpr EditorAction(Kind of, auto first, int then = 0)
        : kind(of), value(static_cast<int>(first)), second(then) {}
    constexpr EditorAction(CommunityAction command) : kind(Com), community(command) {}

    /// `value` as the enumeration that the kind names.
    template <class Enum>
    constexpr Enum as() const {
        return static_cast<Enum>(value);
    }

    Kind kind;
    int value = 0;
    int second = 0;
    CommunityAction community{};

    constexpr bool operator==(const EditorAction&) const = default;
};

/// For logs: "TrapParam(Reach, -1)".
std::string to_string(const EditorAction& action);

} // namespace halvoria
