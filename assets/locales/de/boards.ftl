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

## Weltweite Bestenlisten
boards-week = Wochenturm KW { $week }

## Karte der Bestenliste im Ergebnis
boards-results-head = Weltweite Bestenliste
boards-results-sending = Zeit wird eingetragen …
boards-results-place = Platz { $n } weltweit
boards-results-outside = Noch nicht in den Top 100
boards-results-best = Neuer persönlicher Online-Rekord!
boards-results-not-best = Deine Online-Bestzeit bleibt stehen.
boards-results-refused = Zeit nicht eingetragen
boards-results-no-answer = Keine Antwort vom Server
boards-results-no-answer-sub = Die Zeit ist lokal gespeichert. Versuch es beim nächsten Lauf wieder.
boards-results-offline = Nicht angemeldet
boards-results-offline-sub = Mit Battle.net angemeldet landet so ein Lauf in der weltweiten Bestenliste.
boards-results-guest = Als Gast gespielt
boards-results-no-line = Keine Verbindung zum Server
boards-refused = Der Server hat die Zeit nicht angenommen.
boards-refused-guest = Gäste stehen nicht in den Bestenlisten.
boards-refused-too-fast = Die Zeit ist schneller, als die Strecke es zulässt.
boards-refused-error = Auf dem Server ging etwas schief. Versuch es beim nächsten Lauf wieder.
boards-refused-unrated = Für diese Strecke gibt es keine Bestenliste.
boards-refused-banned = Dein Konto ist gesperrt.
boards-refused-slow-down = Zu viele Zeiten auf einmal. Warte kurz.
