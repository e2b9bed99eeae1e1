# Profile and rankings screens, leaderboards

## Settings window
set-heading-online = ONLINE
set-listed = Show me in rankings

## Title menu and setup
menu-rankings = Rankings
setup-world-list = Leaderboard
