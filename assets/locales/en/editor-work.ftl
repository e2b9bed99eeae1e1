# Course editor: building messages, tray, jump checks, community tracks

## Tray tabs and names of pieces
work-tab-crates = Crates & barrels
work-tab-beams = Beams
work-tab-decks = Platforms
work-tab-all = All objects
work-tab-traps = Traps
work-tab-special = Special
work-piece-crate = Crate
work-piece-beam = Beam
work-piece-deck = Platform
work-piece-object = Object
work-piece-trap = Trap
work-piece = Piece

## Special pieces
work-special-pad = Jump pad
work-special-ride = Ride
work-special-spin = Spinning platform
work-special-mount = Riding stretch
work-special-goal = Finish pier
work-special-pad-text = Throws you in a high arc onto the next piece, up to 6 m higher.
work-special-ride-text = Carries runners across a gap. Jump off at the far end.
work-special-spin-text = Spins, so the take-off always points somewhere else.
work-special-mount-text = From one piece of the track on, you ride a mount (click the piece).
work-special-goal-text = A wide pier for the summit. The last piece is the finish.

## Traps
work-trap-saw-text = A saw swings across the path.
work-trap-sawpad-text = A saw runs back and forth across the platform.
work-trap-spikes-text = Spikes shoot out of the floor in time.
work-trap-fire-text = A totem breathes fire over the piece in time.
work-trap-wind-text = A gust of wind pushes you aside.
work-trap-roll-text = Barrels roll towards you. Jump over them or step aside.
work-trap-crumble-text = Crumbles away if you stand on it too long.
work-trap-float-text = Floats up and down. Time your jump.
work-trap-slide-text = Slides back and forth, and the take-off moves with it.
work-trap-spin-text = Spins, so the take-off always points somewhere else.
work-trap-ride-text = Carries you across a gap. Jump off at the far end.
work-trap-pad-text = Throws you in a high arc onto the next piece.
work-trap-ice-text = Slippery ice: you slide further than you want.
work-trap-mount-text = From here on you ride a mount.

## Building messages
work-undone = Undone.
work-nothing-to-undo = Nothing left to undo.
work-redone = Redone.
work-nothing-to-redo = Nothing to redo.
work-tool-place = Build: pick a piece below, then click in the green area.
work-tool-select = Edit: click a piece to drag, turn, resize or delete it.
work-tool-point = Move point: click on a top surface to put the chosen point there.
work-piece-removed = Piece removed.
work-start-stays = The start stays.
work-start-settling = One moment: the start is still finding its place.
work-select-first = Select a piece first (2, then click).
work-duplicated = Duplicated.
work-favourite-off = Removed from favourites.
work-favourite-on = Added to favourites.
work-pick-point-first = Pick a point first (2, then click its ring).
work-no-trap = no trap
work-point-trap = Point { $n }: { $trap }.
work-trap-removed = Trap removed.
work-no-trap-here = There's no trap here (T places one).
work-section-pick = Pick a point from the second one on: a new section starts there.
work-section-off = Point { $n } no longer starts a section.
work-section-on = A new section starts at point { $n }.
work-section-type = Type a name for section { $n }, Enter when done.
work-new-started = New track started.
work-loaded = "{ $name }" loaded.
work-load-failed = This track couldn't be loaded.
work-delete-ask = Click again to delete the track.
work-deleted = "{ $name }" deleted.
work-delete-failed = Couldn't delete it: { $error }
work-rename = Type a new name, Enter when done (then Ctrl+S).
work-no-problems = No problems: every move works.
work-point-why = Point { $n }: { $why }
work-snap-on = Grid (0.5 m, 15°) on.
work-snap-off = Grid (0.5 m, 15°) off.
work-point-moved-to = Point { $n } is now point { $to }.
work-start-first = Can't go further (the start stays first).
work-code-copied = Code copied. Send it to your friends, who paste it under "Share".
work-clipboard-unavailable = The clipboard can't be reached right now.
work-paste-first = Paste a code first.

## Community tracks
work-report-thanks = Thanks. The track will be checked.
work-report-ask = Click again to report the track.
work-still-loading = The track is still loading...
work-cant-start = This track can't be started.
work-publish-not-ready = You can publish once the track is playable (no red jumps, at least 4 points).
work-publishing = Publishing...
work-withdrawn = Track withdrawn.

## Picking and measuring models
work-very-big = Very big ({ $size } m), so it starts smaller (+ / - changes the size).
work-decor-pick = Decoration: can't be stood on. It gets in the way wherever you put it.
work-model-unreadable = This model can't be read.
work-loading = Loading...
work-size = { $long } × { $wide } m, { $high } m high.
work-what-beam = Narrow: walk straight across.
work-what-deck = Wide: room for a run-up.
work-what-hop = To jump onto.
work-decor-tile = Decoration: can't be stood on.
work-unreadable = Can't be read.
work-measuring = Measuring the size...
work-in-favourites = One of your favourites.
work-section-n = Section { $n }
work-own-track = { $site } - own track
work-new-track = { $site } - new track

## Placing pieces, traps and points
work-trap-click-piece = Now click a piece of the track: the { $trap } goes there.
work-trap-click = Click a piece of the track: the { $trap } goes there.
work-not-on-track = This piece isn't part of the track yet.
work-start-no-traps = The start stays free of traps.
work-mount-needs = A riding stretch needs more pieces after it.
work-trap-needs = This needs another piece after it.
work-trap-set = { $trap } placed.
work-selected = Selected. Turn, resize or delete it on the right.
work-decor-placed = Decoration placed. It gets in the way of the track.
work-placed = { $name } placed: { $how }
work-click-top = Click on the top of a piece.
work-no-top = There's no top to stand on there.
work-point-moved = Point { $n } moved.
work-point-added = Point { $n } added.

## Jump checks
work-zone-pad-high = Too high: the jump pad throws at most { $max } m up.
work-why-in-rock = stuck in the rock
work-how-decor = Decoration: can't be stood on, gets in the way
work-plain-far = Too far: move it closer to the piece before.
work-plain-high = Too high: at most { $max } m above the piece before.
work-plain-blocked = Something is in the way.
work-plain-lands-early = The jump lands on another piece first.
work-plain-inside = There's already a piece here. Put it beside it or higher (Shift+mouse wheel).
work-plain-close = Too close to the piece before.
work-why-close = too close to the point before
work-why-missing = piece missing
work-why-high = too high: +{ $rise } m (a jump makes at most { $max } m)
work-why-lands-early = lands on another piece first
work-why-blocked = a piece is in the way
work-why-scenery = a wall of the site is in the way
work-why-far = too far: { $distance } m (at { $rise } m at most { $reach } m)
work-why-pad-hits = the jump pad's throw hits a piece
work-why-pad-scenery = the jump pad's throw hits a wall of the site
work-why-ride-end = from the end of the ride: { $why }
work-how-ride-end = { $how } (from the end of the ride)
work-how-pad = Jump pad throw { $distance } m, { $rise } m
work-how-walk = on foot, { $distance } m
work-how-jump = Jump { $distance } m, { $rise } m
work-how-jump-slower = Jump { $distance } m, { $rise } m (holding back)

## Community browser
work-sort-popular = Popular
work-sort-new = New
work-sort-most-played = Most played
work-online-connecting = Connecting to the server... Open this again in a moment; meanwhile you can share the track as a code.
work-online-logged-out = Sign in with Battle.net on the title screen under Friends to see and publish tracks.
work-online-offline = No connection to the server. Check your internet connection and try again in a moment.
work-server-silent = The server isn't answering right now. Try again in a moment.

## Pasted codes
work-paste-empty = The clipboard is empty. Copy a track code first.
work-paste-not-code = That's not a track code. A code starts with "HV1:", so copy all of it.
work-paste-empty-track = The track in this code has no pieces.
work-paste-missing =
    { $n ->
        [one] 1 piece isn't in your WoW installation (a different version?), so it will be missing.
       *[other] { $n } pieces aren't in your WoW installation (a different version?), so they will be missing.
    }
work-paste-broken = The code is incomplete or damaged. Copy all of it again.
work-imported-track = Imported track
