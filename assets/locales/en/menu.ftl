# Title menu: top bar, mode cards, setup, lobby, pickers

## Windows and pickers
menu-close = Close
menu-picker-keys = Click to choose · Esc to close
menu-picker-pad = {"{A}"} to choose · {"{B}"} to close

## Top bar
menu-claim = Who reaches the top first?
menu-back = Back
menu-play = Play
menu-welcome = Welcome back, { $name }
menu-feedback = Feedback
menu-feedback-beta = Give feedback
menu-friends = Friends
menu-settings = Settings
menu-quit = Quit

## Mode cards
menu-choose-mode = Choose your mode
menu-card-wettkampf = Up to six at the start, traps, fireballs. Who reaches the top first?
menu-card-solo = Alone against the clock and the ghost of your best time.
menu-card-endlos = The Sky Ladder: four worlds stacked on top of each other, 20 sections.
menu-card-wochenturm = A new tower every week. Everyone climbs the same one.
menu-card-own = Build your track in the editor, share it by code.
menu-card-friends = With friends
menu-card-friends-blurb = Group by code, up to six players, Online Fame.
menu-fact-runners = 2–6 runners
menu-fact-rated = rated
menu-fact-bracket = { $bracket }: { $fame } Fame
menu-fact-worlds = 5 worlds
menu-fact-no-best = no best time yet
menu-fact-best = Best time { $time }
menu-fact-no-limit = no time limit
menu-fact-week = Week { $week } · { $site }
menu-fact-own-count =
    { $n ->
        [0] none yet
        [one] 1 track
       *[other] { $n } tracks
    }
menu-fact-editor = Editor
menu-fact-online = Online
menu-fact-group-code = Group code
menu-dpad = D-pad
menu-hint-choose-mode = Choose a mode
menu-hint-go-on = continue with { $mode }

## Setup
setup-hero = Hero
setup-all-heroes = All heroes
setup-rules = Rules
setup-your-race = Your race
setup-start = START RACE
setup-hint-start = Start
setup-key-arrows = Arrows
setup-track = Track
setup-abilities = Abilities
setup-hint-choose = choose
setup-hint-back = back
setup-rated-own = Your own track: not rated.
setup-rated-online = Online together: rated by the server (Online Fame).
setup-rated-pure = Pure race: no attacks, no Kick, the bots don't attack. Not rated.
setup-rated-bracket = Rated in { $bracket }: every number of runners has its own rating, like arenas.
setup-track-sites = Five worlds, each with its own traps
setup-own-course = Your own track
setup-own-course-blurb = From the editor or the community
setup-track-endless = Always the same one. How far will you get?
setup-endless-title = The Sky Ladder
setup-endless-blurb = Above Crystal Lake: water, fire, frost, arcane. 20 sections.
setup-track-tower = A different place every week
setup-week-now = WEEK { $week } · NOW
setup-track-own-none = None yet. Build your first one or get one from the community
setup-track-own-pick = Choose one of your tracks
setup-community = Community tracks
setup-click = Click
setup-abilities-hint = { $click } to change · { $key }: you always have Kick
setup-abilities-hint-alone = { $click } to change · no rivals, so no attack and no Kick
setup-abilities-hint-peace = { $click } to change · attacks are off, so no attack and no Kick
setup-rated-own-best = Your own track: not rated, best times count per track.
setup-endless-tag = ONE PLACE · FOUR WORLDS
setup-endless-reached = Reached: { $section }
setup-tower-blurb = Everyone climbs here this week: { $theme }, the same traps for all.
setup-attack-off = Only against rivals with attacks
setup-rules-led = The group's leader sets the rules.
setup-rules-endless = No time limit: climb as far as you can.
setup-rules-solo = Your best time per world counts, and online the world record.
setup-rules-tower = The same for everyone. Does not count towards your rating.

## Rules
rule-mode = Mode
rule-mode-about = Alone against the clock or against rivals
rule-strength = Rival strength
rule-strength-about = For all bots. In the lobby you can set each one on its own.
rule-limit = Time limit
rule-limit-about = After that, the height reached counts
rule-limit-fixed-about = Fixed, the same for everyone
rule-minutes = { $minutes } min
rule-attacks = Attacks
rule-attacks-about = Spells and Kick against the others. Off: a pure race, not rated
rule-weather = Weather
rule-weather-about = Snow, rain or storms in the middle of the race
rule-ghost = Ghost
rule-ghost-about = Your best run climbs beside you
rule-world-ghost = World record ghost
rule-world-ghost-about = The fastest run of all players (online)
rule-start = Start
rule-start-about = From a section you reached, then without best time and ghost
rule-start-section = Section { $n }
rule-rivals = Rivals
rule-rivals-tower-about = Attacks on, the same weather for all
rule-rivals-tower = 5 rivals

## Own tracks
own-new = Build a new track
own-edit = Edit in the editor
own-empty-title = No tracks of your own yet
own-empty-text = Build your first one in the editor: piece by piece, every jump checked. Or get a track from the community.
own-page = { $n } / { $all }
own-points =
    { $n ->
        [one] 1 point
       *[other] { $n } points
    }

## Community panel
community-about = Other players' tracks: play them, take them as your own, rate them.
community-sign-in = Sign in
community-again = Try again
community-play-as = Play · { $mode }
community-online-connecting = Connecting to the server … one moment.
community-detail = Track
community-pick-one = Pick a track on the left: best times, play it, take it as your own.
community-be-first = Be the first: build a track in the editor and publish it there under "Community".

## Lobby panel
lobby-title = Lobby
lobby-bracket-chip = { $bracket } · { $n } runners
lobby-online-fame = Online Fame
lobby-fame = Fame
lobby-standing = { $rank } · { $fame } { $what }
lobby-rated-own = Own track: no rating, only best times
lobby-rated-online-new = Online in { $bracket }: no race yet, starting value
lobby-rated-online = Online together: rated in { $bracket } (online)
lobby-rated = Rating in { $bracket }{ $next }
lobby-to-next = { " " }· { $n } more to { $rank }
lobby-rated-pure = Pure race without attacks: not rated
lobby-track = TRACK
lobby-group-code = GROUP CODE
lobby-public = PUBLIC
lobby-private = PRIVATE
lobby-own-course = Own track · not rated, best time counts
lobby-own-course-by = Own track by { $author } · not rated, best time counts
lobby-search = Find a match
lobby-cancel-search = Cancel search
lobby-browse = Browse lobbies
lobby-create-group = Create group
lobby-sign-in = Online: sign in and play along

## Seats
lobby-you = You
lobby-line-fame = { $rank } · { $fame } Fame
lobby-tag-away = DISCONNECTED
lobby-tag-other-version = OTHER VERSION
lobby-tag-leader = LEADER
lobby-tag-ready = READY
lobby-tag-waiting = WAITING
lobby-tag-guest = GUEST
lobby-mute = Mute
lobby-unmute = Unmute
lobby-report = Report
lobby-report-sure = Sure?
lobby-line-guest = { $hero } · unrated
lobby-line-unrated = { $hero } · no rating yet
lobby-line-online = { $rank } · { $fame }
lobby-line-viewer = Viewer from the chat
lobby-block = Block
lobby-bot = Bot { $n }
lobby-ai-letter = AI
lobby-line-bot = Computer · strength { $strength }
lobby-free-seat = Free seat
lobby-line-free = Add a bot or a friend
lobby-line-free-group = Share the code or invite
lobby-add-bot = + Bot
lobby-invite = Invite

## Start button and matchmaking
lobby-ready = READY
lobby-ready-waiting = READY, WAITING FOR START
lobby-searching = Searching · { $time }{ $others }
lobby-search-others = { " " }· { $n } searching right now

## Lobby browser
lobby-open-lobbies = Open lobbies
lobby-browse-about = Open lobbies of other players. Join in and climb along.
lobby-all-sizes = All
lobby-refresh = Refresh
lobby-offline-title = Not signed in
lobby-offline-words = You see open lobbies once you are online. Sign in under Friends, as a guest too.
lobby-browse-sign-in = Sign in
lobby-none-title = No lobby is open right now
lobby-none-words = Make your group public and it shows up here. Or search for a game and the server brings you together with others.
lobby-find-game = Find a game
lobby-of = { $name }'s lobby
lobby-seats = { $taken } of { $all } seats
lobby-average-fame = Ø { $fame } Fame
lobby-racing = RACING
lobby-full = FULL
lobby-detail = Lobby
lobby-pick-one = Pick a lobby on the left. Here you see who leads it, which track it races and with which rules.
lobby-led-by = Led by { $leader }
lobby-fact-mode = MODE
lobby-fact-seats = SEATS
lobby-fact-fame = STRENGTH
lobby-fact-limit = TIME LIMIT
lobby-fact-attacks = ATTACKS
lobby-fact-weather = WEATHER
lobby-join = Join
lobby-racing-words = This lobby is racing right now. You can join once it is done.
lobby-full-words = Every seat is taken.

## Hero
menu-pick-hero = Choose a hero
menu-kind-race = Race
menu-kind-creature = Creature
menu-hero-picker-keys = Click to choose · ‹ › to browse · Esc to close

## Ability slot
menu-pick-slot = Choose { $slot }

## Ratings card
menu-ratings = Ratings
menu-profile = Profile
menu-your-profile = Your profile
menu-ratings-hint = Your Fame in every bracket, offline and online
menu-ratings-season = This season
menu-online-line = Online: { $fame } Fame

## Overview
menu-the-ranks = The ranks
menu-rank-start = Start
menu-rank-from = from { $fame }
menu-fame = { $fame } Fame
menu-top-rank = Highest rank
menu-to-next = { $n } more to { $rank }

## Setup status line
setup-status-building = Building the track ...
setup-status-ready = { $set } of { $all } ready
setup-status-ready-member = { $set } of { $all } ready · the leader starts
setup-status-pick-first = Choose a track first.
own-status-none = Build a track first, or get one from the community.
own-status-unraceable = This track can't be raced yet: it needs at least two points on its pieces. Finish it in the editor.
own-none-picked = No track chosen
setup-none-yet = none yet
setup-place-tower = Week { $week } · { $site }
setup-place-own = { $name } (your own, not rated)
setup-best-line = { $mode } · { $place }
rule-start-bottom = At the bottom
