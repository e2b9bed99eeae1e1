# The server's notices and refusals, by code

## Remaining time

time-forever = for good
time-minutes = { $n ->
    [one] 1 minute left
   *[other] { $n } minutes left
}
time-hours = { $n ->
    [one] 1 hour left
   *[other] { $n } hours left
}
time-days = { $n ->
    [one] 1 day left
   *[other] { $n } days left
}

## Notices and refusals, by code
server-kicked = The leader removed you from the group.
server-track-gone = This track no longer exists.
server-track-reported = Thanks, the track will be looked at.
server-track-deleted = Your track has been deleted.
server-track-not-yours = This track isn't yours.
server-track-wait = You can share another track once the wait is over ({ $left }).
server-report-not-in-group = You can only report players in your group.
server-report-thanks = Thanks for the report.
server-report-twice = You've already reported this player.
server-friend-unknown = Halvoria doesn't know this BattleTag. Has the player started the game online before?
server-friend-self = You can't add yourself as a friend.
server-friend-too-many = Your friends list is full.
server-friend-now = You are friends now.
server-friend-asked = Request sent.
server-invite-not-friend = You can only invite friends.
server-invite-not-playing = This friend isn't in the game right now.
server-group-unknown = There's no group with this code.
server-group-gone = This group no longer exists.
server-group-other-game = This group plays another version of Halvoria.
server-group-busy = This group is racing right now. Try again in a moment.
server-group-full = This group is full.
server-search-none = Nobody is searching right now. Try again in a moment.
server-search-in-group = You can't search alone while in a group.
server-game-found = Match found!
server-game-found-lobby = Match found: you're in a lobby now.
server-rating-void = This race doesn't count for the rating.
server-lobby-unknown = This lobby doesn't exist.
server-lobby-full = This lobby is full.
server-lobby-gone = This lobby no longer exists.
server-chat-repeat = You just wrote that.
server-chat-slow = Not so fast, write again in a moment.
server-chat-barred = You can't write in the chat ({ $left }).
server-signed-in-elsewhere = You signed in on another PC.
server-admin-disconnect = The server closed the connection.
server-banned = You're banned ({ $left }).
server-server-full = The server is full. Try again in a moment.
server-server-stopping = The server is restarting. It will be back shortly.
server-too-many-logins = Too many sign-ins. Please wait ({ $left }).
server-too-many-connections = Too many connections from your network.
server-update-needed = You need the latest version of Halvoria to play online.
server-login-battlenet-needed = You need to sign in with Battle.net for that.
server-login-invalid = The sign-in isn't valid. Please sign in again.
server-login-expired = Your sign-in has expired. Please sign in again.
server-battlenet-unreachable = Battle.net can't be reached right now.
server-battlenet-unreadable = Battle.net sent an answer that could not be read.
server-guest-name = This guest name is taken.
server-guest-name-bad = That guest name won't do. Please choose another.
server-guest-not-here = Guests can't join here.
server-guest-key = Your guest key is no longer valid. Sign in as a guest again.
server-guest-too-many = Too many guests from your network.
server-guest-no-chat = As a guest you can't write.
server-guest-no-friends = As a guest you have no friends list.
server-guest-no-report = As a guest you can't report anyone.
server-guest-no-tracks = As a guest you can't share tracks.

## Connection errors, shown inside the status line "Disconnected (...)"
server-unreachable = server unreachable
server-no-answer = no answer from the server
server-closed = the server closed the connection
server-network = network error
