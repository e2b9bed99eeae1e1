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
