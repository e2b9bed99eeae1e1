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

## Übersicht
prof-titles = Titel · { $n } von { $total }
prof-your-ranks = Deine Ränge
prof-col-bracket = Klasse
prof-col-rank = Rang
prof-col-offline = Offline
prof-col-online = Online
prof-season-place-all = Season-Platz über alle Rennen: { $place } von { $total }
prof-to-next = Noch { $n } bis { $rank }

## Bildschirm
prof-you = Dein Profil
prof-head-line = · { $fame } Ruhm im { $bracket } · Held: { $hero }
prof-tab-overview = Übersicht
prof-tab-times = Bestzeiten
prof-keys = Klick wählt · Q E wechselt den Reiter · Mausrad blättert · Esc schließt
prof-keys-pad = {"{LB}"} {"{RB}"} wechselt den Reiter · rechter Stick blättert · {"{B}"} schließt
prof-offline-head = Offline · gegen Bots
prof-offline-sub = Wettkampf gegen { $rivals ->
        [one] einen Rivalen
       *[other] { $rivals } Rivalen
    } auf diesem PC
prof-online-head = Online-Ruhm
prof-online-head-season = Online-Ruhm · { $season }
prof-online-stats = { $races } Rennen · { $wins } Siege · { $quote } % gewonnen
prof-online-none = Noch kein Online-Rennen im { $bracket }
prof-online-none-sub = Such im Wettkampf ein Spiel mit dieser Läuferzahl, dann stehst du hier.
prof-online-off = Nicht angemeldet
prof-online-off-sub = Unter „Freunde“ meldest du dich an und sammelst Online-Ruhm.
prof-season-place = Platz { $place } von { $total } in der Season
prof-ranking-head = Rangliste · { $bracket }
prof-ranking-head-season = Rangliste · { $bracket } · { $season }
prof-ranking-empty = In dieser Season wurde hier noch kein Rennen gewertet.
prof-ranking-total = { $total } Spieler in der Wertung
prof-ranking-all = Ganze Rangliste
prof-ranking-less = Nur die Top 10
prof-refresh = Aktualisieren
prof-list-offline = Ranglisten gibt es online
prof-list-offline-sub = Melde dich unter „Freunde“ an, dann siehst du die Besten.
prof-list-loading = Wird geladen …
prof-col-place = Platz
prof-col-player = Spieler
prof-col-fame = Ruhm
prof-col-races = Rennen
prof-col-wins = Siege
prof-col-quote = Quote
prof-col-hero = Held
prof-col-reached = Erreicht
prof-col-time = Zeit
prof-col-date = Datum
prof-times-head = { $name } · { $n } Läufer
prof-times-head-season = { $name } · { $n } Läufer · { $season }
prof-times-empty = Hier steht noch niemand. Lauf als Erstes zum Gipfel!
prof-times-hint = Solo-Läufe bis zum Gipfel zählen. Die besten zehn hinterlassen ihren Geist.
prof-times-hint-endless = Wer höher kommt, steht weiter oben. Bei gleicher Höhe zählt die Zeit.
prof-date = { $d }.{ $m }.{ $y }

## The race
race-world-ghost-tag = WELTREKORD · { $name } { $time }
