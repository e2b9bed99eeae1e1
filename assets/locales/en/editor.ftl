# Course editor: interface, opening, saving, testing, share codes

## Messages
editor-code-copied = Code copied ({ $n } characters). Paste it to share the track.
editor-clipboard-error = Clipboard: { $error }
editor-code-loaded = Track loaded from the code ({ $site }).
editor-code-missing-pieces = The code has pieces that don't exist here.
editor-clipboard-no-code = There's no track code (HV1:...) on the clipboard.
editor-moved = Moved.
editor-name-taken = A track called "{ $name }" already exists. Give this one another name (F2).
editor-saved = "{ $name }" saved.
editor-save-too-short = A track needs at least two points before it can be saved.
editor-save-failed = Couldn't save: { $error }
editor-cannot-open = This track can't be opened here.
editor-imported = "{ $name }" is now one of your tracks.
editor-loaded = "{ $name }" loaded.
editor-new-course = New track: place the first piece with a click (H: all keys).
editor-test-too-short = Place a few pieces first: the track needs at least two points.
editor-test-red =
    { $n ->
        [one] Test running. 1 red jump, that's where it gets hard.
       *[other] Test running. { $n } red jumps, that's where it gets hard.
    }
editor-test-building = Building the test ...

## Hint line
editor-hint-building = Building the track for the test …
editor-hint-trap-here = Click puts "{ $trap }" on this piece.
editor-hint-trap-pick = Click a piece of the track to put "{ $trap }" there.
editor-hint-select-piece = Click picks this piece to edit it.
editor-hint-lower = { $why } Lower it with Page Down or Shift+mouse wheel.
editor-height-same = same height
editor-hint-place = Click places the piece ({ $how }) · Height: { $height } (Shift+mouse wheel) · Turn: Q/E
editor-hint-aim = Point the mouse into the green area. A click places the piece.
editor-hint-start-settling = The site is still arriving. The start finds its place in a moment.
editor-hint-pick-drag = Click picks the piece · drag to move it.
editor-hint-drag = Drag to move the piece · on the right: turn, size, height, delete.
editor-hint-select = Click a piece to pick it. To keep building, click "Build" at the top.
editor-hint-point = Click a top surface: the chosen point goes there.

## Status chip and saved mark
editor-chip-empty = Still empty. Place the first piece
editor-chip-playable = Track playable
editor-chip-broken =
    { $n ->
        [one] 1 jump doesn't work: show
       *[other] { $n } jumps don't work: show
    }
editor-mark-unsaved = · not saved
editor-mark-saved = · saved

## Top bar
editor-title = Track editor
editor-build = Build
editor-build-tip = Place pieces (key 1)
editor-edit = Edit
editor-edit-tip = Click, move and turn pieces (key 2)
editor-undo = Undo
editor-key-undo = Ctrl+Z
editor-redo = Redo
editor-key-redo = Ctrl+Y
editor-share = Share
editor-share-tip = Share the track as a code, or load a code
editor-community = Community
editor-community-tip = Browse and play other players' tracks
editor-help-tip = Help: all keys (H)
editor-advanced = Advanced
editor-advanced-tip = The track's order, sections and traps
editor-save = Save
editor-key-save = Ctrl+S
editor-test = Test
editor-test-tip = Run the track yourself (F5)
editor-leave = Leave

## Tray
editor-search-typing = Search: { $text }|
editor-search-empty = Search …
editor-search-shown = Search: { $text }
editor-search-tip = Find pieces by name (Ctrl+F)
editor-view-all = All
editor-view-favourites = Favourites
editor-view-recent = Recent
editor-all-expansions = all expansions
editor-favourite = Favourite
editor-favourite-tip = Keep the chosen piece among the favourites
editor-tab-recommended = Recommended for your track
editor-tab-traps = Pick a trap, then click a piece of the track.
editor-tab-special = Special pieces: jump pads, rides, turntables, mounts and the goal.

## Selected piece
editor-selected = Selected
editor-start = Start
editor-piece-size = Size ×{ $scale } · { $above } m above the start
editor-start-stays = The start stays where it is.
editor-turn-left = Turn left
editor-key-q = Key Q
editor-turn-right = Turn right
editor-key-e = Key E
editor-smaller = Smaller
editor-key-minus = Key -
editor-bigger = Bigger
editor-key-plus = Key +
editor-lower = Lower
editor-key-page-down = Page Down (Shift: finer)
editor-higher = Higher
editor-key-page-up = Page Up (Shift: finer)
editor-duplicate = Duplicate
editor-key-duplicate = Ctrl+D
editor-delete = Delete
editor-key-delete = Del
editor-trap-of = Trap: { $trap }
editor-trap-remove = Remove trap
editor-trap-add = Add trap
editor-trap-add-tip = Pick a trap below, then click this piece
editor-build-on = Build on
editor-build-on-tip = New pieces go after this one
editor-test-here = Test from here
editor-test-here-tip = Start the test at this piece

## Advanced panel
editor-your-tracks = Your tracks
editor-new-track = New track
editor-rename = Rename
editor-copy-code = Copy code
editor-copy-code-tip = The track as a code to share (Ctrl+C)
editor-paste-code = Paste code
editor-paste-code-tip = Load a shared track (Ctrl+V)
editor-against-rivals = Against rivals
editor-against-rivals-tip = Competitive with bots (F6)
editor-grid-on = Grid on
editor-grid-off = Grid off
editor-grid-tip = Snap to 0.5 m and 15° (G)
editor-landing-spot = Landing spot
editor-landing-spot-tip = Where you land on a piece (key 3)
editor-pick-to-set = Pick a piece (Edit) to set its order, section and trap.
editor-piece-of-track = Piece { $n } of the track
editor-section-of = Section { $n }: { $name }
editor-earlier = Earlier
editor-key-earlier = Ctrl+Up arrow
editor-later = Later
editor-key-later = Ctrl+Down arrow
editor-section-remove = Remove section
editor-section-here = Section here
editor-section-here-tip = A new section starts here (K)
editor-section-name = Section name
editor-trap-period = Cycle { $value } s
editor-trap-phase = Offset { $value }
editor-trap-direction = Direction
editor-trap-travel = Travel { $value } m
editor-trap-spin = Spin { $value }°/s
editor-trap-ridden =
    { $n ->
        [one] 1 piece ridden
       *[other] { $n } pieces ridden
    }
editor-trap-width = Width { $value } m
editor-trap-length = Length { $value } m

## Own tracks window
editor-none-saved = No track saved yet.
editor-load = Load
editor-solo = Solo
editor-rivals = Rivals
editor-sure = Sure?
editor-community-tracks = Community tracks
editor-close = Close

## Help window
editor-help-title = How it works
editor-help-view = View
editor-help-track = Track
editor-help-pick-keys = 1 / click in the tray
editor-help-pick = pick a piece
editor-help-place-keys = Left click
editor-help-place = place the piece in the green area
editor-help-height-keys = Shift+mouse wheel / Page Up, Page Down
editor-help-height = higher or lower
editor-help-turn = turn
editor-help-size = smaller or bigger
editor-help-trap-keys = Traps tab, then click
editor-help-trap = put a trap on a piece
editor-help-select-keys = 2 / click a piece
editor-help-select = pick a piece and drag it
editor-help-change-keys = Q, E, +, -, Page Up, Page Down
editor-help-change = change the chosen piece
editor-help-delete-keys = Del
editor-help-delete = delete the chosen piece
editor-help-undo-keys = Ctrl+Z / Ctrl+Y
editor-help-undo = undo and redo
editor-help-orbit-keys = drag with the right mouse button
editor-help-zoom-keys = Mouse wheel
editor-help-zoom = closer or farther
editor-help-pan-keys = drag with the middle mouse button / WASD
editor-help-pan = move the view
editor-help-whole = show the whole track
editor-help-focus = look at the chosen piece
editor-help-test = test alone / against bots
editor-help-save = save
editor-help-code-keys = Ctrl+C / Ctrl+V
editor-help-code = copy as a code / paste a code
editor-help-escape = close a window, drop the choice

## Changes not saved
editor-confirm-leave = You're leaving the editor.
editor-confirm-new = You're starting a new track.
editor-confirm-load = You're loading another track.
editor-not-saved = Not saved
editor-confirm-text = { $what } The changes to this track aren't saved yet.
editor-discard = Discard
editor-cancel = Cancel

## First steps and difficulty
editor-intro-title = How to build a track
editor-intro-1 = Pick a piece
editor-intro-1-text = The tray at the bottom holds crates, beams and platforms. Click one.
editor-intro-2 = Click in the green area
editor-intro-2-text = Green means: reachable from here. Red jumps are too far or too high.
editor-intro-3-text = Run your track yourself (F5). Then save and share it.
editor-intro-go = Let's go
editor-hard-1 = easy
editor-hard-2 = medium
editor-hard-3 = challenging
editor-hard-4 = hard
editor-hard-5 = very hard

## Share window
editor-share-title = Share track
editor-share-about = A code holds only numbers and positions, no files of the game's data. Whoever pastes it builds the track from their own data.
editor-share-as-code = "{ $name }" as a code
editor-code-cut = { $code } …  ({ $n } characters)
editor-from-code = Track from a code
editor-from-code-how = Copy a code that begins with HV1: and paste it here.
editor-code-summary = { $site } · { $pieces } pieces · { $points } points · { $traps } traps · { $hardness }
editor-import = Import
editor-import-about = The track is saved among your tracks, and you can build on it.

## Community tracks
editor-others-tracks = Other players' tracks
editor-update-mine = Update mine
editor-publish-mine = Publish mine
editor-publish-tip = The open track for everyone, once it's playable and you're signed in
editor-com-search-tip = Title or author. Enter searches
editor-all-places = All places
editor-loading = Loading …
editor-one-moment = Just a moment.
editor-unavailable = Not available right now
editor-share-by-code = Share a track by code
editor-no-tracks = No tracks found
editor-be-first = Be the first: build a track and publish it (top right).
editor-nothing-found = Nothing for this search. Try another place or word.
editor-by = by { $author } · { $site }
editor-likes-plays =
    { $likes ->
        [one] 1 like
       *[other] { $likes } likes
    } · { $plays ->
        [one] 1 play
       *[other] { $plays } plays
    }
editor-card-size =
    { $pieces ->
        [one] 1 piece
       *[other] { $pieces } pieces
    } · { $length } m · { $hardness }
editor-detail-size =
    { $pieces ->
        [one] 1 piece
       *[other] { $pieces } pieces
    } · { $points ->
        [one] 1 point
       *[other] { $points } points
    } · { $length } m long · { $height } m high
editor-detail-rating =
    { $hardness } · { $likes ->
        [one] 1 like
       *[other] { $likes } likes
    } · { $plays ->
        [one] 1 play
       *[other] { $plays } plays
    }
editor-track-loading = Loading the track …
editor-best-times = Best times
editor-no-times = No times yet. Be the first to run it to the top.
editor-play = Play
editor-import-tip = Take it as your own track and build on it
editor-like = Like
editor-liked = Liked
editor-report = Report
editor-report-sure = Really report?
editor-withdraw = Withdraw
editor-page = Page { $n }
