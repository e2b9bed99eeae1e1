# The setup page's lobby, the lobby browser and matchmaking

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
