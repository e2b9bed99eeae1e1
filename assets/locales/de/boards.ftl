# Profile and rankings screens, leaderboards

## Settings window
set-heading-online = ONLINE
set-listed = In Ranglisten zeigen
