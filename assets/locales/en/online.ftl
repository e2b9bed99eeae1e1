# Connection notices, friends and groups, group races, lobby chat

## Connection notices
online-no-server = No server set up
online-logged-out = Not signed in
online-logging-in = Signing in in the browser...
online-connecting = Connecting...
online-online = Online
online-lost = Disconnected ({ $why }), trying again...
online-login-too-long = The sign-in took too long. Please try again.
online-login-other-network = The sign-in came from another network. Please sign in again from the game.
online-login-failed = Sign-in failed: { $why }
online-login-no-browser = No browser opened for the sign-in. Set up a default browser and try again.
online-login-expired = Your Battle.net sign-in has expired. Please sign in again.
online-place-lost = The connection was gone too long: your place in the group is lost.
online-friend-request = { $name } wants to be your friend
online-track-shared = "{ $title }" is shared (version { $version }).
online-ranked = Place { $place } of { $of } · Online Fame { $fame } ({ $change })
online-invited = { $name } invites you to their group
online-back-in-group = Reconnected, and you are still in your group.
online-back-place-gone = Reconnected, but your place in the group is gone.

## Friends and group window
friends-online-fame =
    Online Fame { $fame } · { $games ->
        [one] 1 race together
       *[other] { $games } races together
    }, { $wins } won
friends-muted = Muted: you won't see anything this player writes.
friends-unmuted = You'll see what this player writes again.
friends-guest-name-rule = A guest name has { $min } to { $max } characters: letters, digits, spaces, - _ .
friends-code-rule = A group code has 6 characters.
friends-offline = Offline
friends-online = Online
friends-in-group = In a group
friends-racing = Racing
friends-lost-short = Disconnected, trying again...
friends-refused-short = Refused
friends-banned-short = Banned
friends-title = Friends & group
friends-status-guest = { $status } · Guest
friends-log-out = Sign out
friends-intro-title = To the summit together
friends-intro = Add friends by BattleTag, start a group and share its code. Then you race together, with as many bots as you like.
friends-lost-note = No connection to the server. Trying again.
friends-no-server-note = The online server isn't set up yet.
friends-log-in = Sign in with Battle.net
friends-guest-intro = Or play as a guest without an account: groups, lobbies and finding a match work that way too. Friends, Online Fame and shared tracks need Battle.net.
friends-guest-field = Your guest name
friends-play-as-guest = Play as guest
friends-friends = Friends
friends-guest-note = As a guest you have no friends list and no Online Fame. Battle.net gives you both. You can share your group by code either way.
friends-battletag-field = BattleTag, e.g. Name#1234
friends-add = Add
friends-wants-to-be-friends = WANTS TO BE YOUR FRIEND
friends-accept = Accept
friends-none-yet = No friends yet. Add them by their BattleTag. They need to have started the game online once.
friends-invite = Invite
friends-asked = REQUEST SENT
friends-withdraw = Withdraw
friends-group = Group
friends-invites-you = INVITES YOU
friends-join = Join
friends-group-code = GROUP CODE
friends-code-hint = Friends join with this code.
friends-tag-leader = LEADER
friends-tag-away = DISCONNECTED
friends-tag-ready = READY
friends-bots = Bots along: { $n }
friends-bots-max = UP TO { $n }
friends-not-ready = Not ready
friends-ready = Ready
friends-ready-lead = { $n } of { $of } ready. You lead: pick mode and track in the menu, "Start race" starts it for everyone.
friends-ready-member = { $n } of { $of } ready. The leader picks mode and track and starts the race.
friends-leave-group = Leave group
friends-create-group = Create group
friends-or-code = OR WITH A CODE
friends-code-field = Code
friends-invite-toast = { $name } invites you to their group

## Group races
net-match-start = Match found, starting in { $s } s
net-no-connection = No connection to the server. Trying again...
net-other-version = { $name } has another version of Halvoria. You can play together once everyone has the latest.
net-not-ready =
{ $n ->
        [one] One player isn't ready yet.
       *[other] { $n } players aren't ready yet.
    }
net-course-too-big = This track is too big to share with the group. Shorten it in the editor or pick another one.
net-you-are-ready = You're ready. The leader starts the race.
net-leader-starts = The group's leader starts the race.
net-leader-other-version = The leader has another version of Halvoria. You can play together once everyone has the latest.
net-back-in-race = You're back in the race.
net-back-at-point = Back in the race, at your last point.
net-lost-race-goes-on = Lost the connection to the server. Your race goes on.
net-reconnected = Reconnected.
net-lost-chip = Disconnected. Trying again...
net-player-lost = { $name } lost the connection
net-player-left = { $name } left the race
net-player-not-back = { $name } didn't come back
net-player-back = { $name } is back

## Lobby chat
chat-guest-cannot-write = As a guest you can read along but not write. With Battle.net you can do both.
chat-you = You
chat-empty = Nothing written yet.
chat-guest-reads = As a guest you read along.
chat-write-hint = Write (T)...
