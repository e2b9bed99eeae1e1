# Profil: die Aufgabenkarte, der Profil- und Ranglistenbildschirm

## Aufgabenkarte
profile-quests = Aufgaben
profile-honor = { $n } Ehre
profile-daily = Täglich
profile-weekly = Wöchentlich
profile-left-days = noch { $d } T { $h } h
profile-left-hours = noch { $h } h { $m } min
profile-progress = { $progress }/{ $target }  ·  +{ $honor } Ehre
profile-done = erledigt

## Übersicht
profile-records = Rekorde
profile-races = Rennen
profile-wins = Siege
profile-podiums = Podest
profile-summits = Gipfel
profile-best-height = Größte Höhe
profile-kicks = Gestoßen
profile-no-titles = Noch keiner - Titel gibt es nur durchs Spielen.
profile-next = Als Nächstes
prof-titles = Titel · { $n } von { $total }
prof-your-ranks = Deine Ränge
prof-col-bracket = Klasse
prof-col-rank = Rang
prof-col-offline = Offline
prof-col-online = Online
prof-season-place-all = Season-Platz über alle Rennen: { $place } von { $total }
menu-the-ranks = Die Ränge
menu-rank-start = Start
menu-rank-from = ab { $fame }
menu-fame = { $fame } Ruhm
menu-top-rank = Höchster Rang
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
