# Profile and rankings screens, leaderboards

## Settings window
set-heading-online = ONLINE
set-listed = In Ranglisten zeigen

## Title menu and setup
menu-rankings = Ranglisten
setup-world-list = Bestenliste
setup-world-record = Weltrekord: { $time } von { $name }{ $mine }
setup-world-mine = { " " }· du bist { $place }.
setup-world-none = Weltrekord: noch offen
setup-world-loading = Lade Weltrekord …
setup-world-offline = Weltrekord: nur online
prof-reached-section = Abschnitt { $n }
prof-reached-summit = Gipfel
