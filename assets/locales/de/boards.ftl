# Profile and rankings screens, leaderboards

## Settings window
set-heading-online = ONLINE
set-listed = In Ranglisten zeigen

## Title menu and setup
menu-rankings = Ranglisten
setup-world-list = Bestenliste
