# Profile and rankings screens, leaderboards

## Settings window
set-heading-online = ONLINE
set-listed = Show me in rankings

## Title menu and setup
menu-rankings = Rankings
setup-world-list = Leaderboard
setup-world-record = World record: { $time } by { $name }{ $mine }
setup-world-mine = { " " }· you are { $place }.
setup-world-none = World record: still open
setup-world-loading = Loading world record …
setup-world-offline = World record: online only
prof-reached-section = Section { $n }
prof-reached-summit = Summit

## World leaderboards
boards-week = Weekly Tower wk { $week }

## Board card of the results screen
boards-results-head = World leaderboard
boards-results-sending = Submitting your time …
boards-results-place = Place { $n } worldwide
boards-results-outside = Not in the top 100 yet
boards-results-best = New personal online record!
boards-results-not-best = Your online best still stands.
boards-results-refused = Time not recorded
boards-results-no-answer = No answer from the server
boards-results-no-answer-sub = Your time is saved locally. Try again on your next run.
boards-results-offline = Not logged in
boards-results-offline-sub = Logged in with Battle.net, a run like this goes on the world leaderboard.
boards-results-guest = Played as a guest
boards-results-no-line = No connection to the server
boards-refused = The server did not accept the time.
boards-refused-guest = Guests are not on the leaderboards.
boards-refused-too-fast = That time is faster than the course allows.
boards-refused-error = Something went wrong on the server. Try again on your next run.
boards-refused-unrated = This course has no leaderboard.
boards-refused-banned = Your account is banned.
boards-refused-slow-down = Too many times at once. Wait a moment.
