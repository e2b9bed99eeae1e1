# Race display, pause, results, profile panel, tutorial, title art

## Race display
hud-place = PLATZ
hud-summit = GIPFEL
hud-mode-pause = Pause
hud-dpad = Steuerkreuz
hud-emotes = Emotes
hud-paused = PAUSE
hud-resume = Weiter
hud-settings = Einstellungen
hud-give-up = Aufgeben
hud-main-menu = Hauptmenü
hud-back-to-editor = Zurück zum Editor
hud-time-left = Noch { $s } s, dann entscheidet die Höhe
hud-summit-reached-keys = Gipfel erreicht!  Tab: Zuschauen  ·  Enter: Ergebnis
hud-summit-reached-pad = Gipfel erreicht!  { $watch }: Zuschauen  ·  { $results }: Ergebnis
hud-section = ABSCHNITT { $n } · { $name }
hud-start = Start
hud-height = { $now } von { $total } m  (beste { $best } m)
hud-go = LOS!

## Results
results-summit = GIPFEL!
results-summit-sub = Allein gegen die Uhr, und du hast es geschafft.
results-win = SIEG!
results-win-sub = Als Erster auf dem Gipfel.
results-place = { $n }. PLATZ
results-of-runners = von { $n } Läufern
results-time-up = ZEIT UM
results-time-up-sub = Die Höhe zählt. Bleib dran.
results-gave-up = AUFGEGEBEN
results-gave-up-sub = Nächstes Mal bis ganz nach oben.
results-time = Zeit
results-height = Höhe
results-falls = Stürze
results-kicks = Gestoßen
results-pure = Reines Rennen: nicht gewertet
results-pure-sub = Ohne Angriffe zählt nur der Aufstieg: eigene Bestzeit, kein Ruhm.
results-own = Deine Strecke: nicht gewertet
results-own-sub = „{ $name }“ · kein Ruhm, keine Titel oder Aufgaben · eigene Bestzeit
results-fame = { $n } Ruhm
results-fame-change = { $change } Ruhm
results-again = Nochmal
results-new-rank-head = NEUER RANG
results-top-rank = Höchster Rang erreicht
results-to-next = Noch { $n } bis { $rank }
results-news-rank = Neuer Rang: { $rank }
results-news-best = Neue Bestzeit
results-news-title = Neuer Titel: { $title }
results-news-quest = Aufgabe erledigt: { $quest }  ·  +{ $honor } Ehre
results-online-rating = Online-Wertung
results-not-counted = Diese Runde zählt nicht: Die Ergebnisse passten nicht zusammen.

## First race
tut-first-race = Erstes Rennen
tut-walk = Lauf mit { $forward } und { $back }, dreh dich mit { $left } und { $right }. Halte die rechte Maustaste, um dich umzusehen.
tut-walk-pad = Lauf mit dem linken Stick, sieh dich mit dem rechten um.
tut-jump = Spring mit { $key }. Lauf bis an die Kante und spring erst dann: So landest du mitten auf dem nächsten Stück.
tut-waypoint = Die Raute zeigt, wo du als Nächstes landest.
tut-kick = { $key } ist dein Tritt: Er stößt Rivalen von ihrem Platz.
tut-abilities = { $movement } · { $attack } · { $rescue }: Bewegung, Angriff, Rettung. Klick einen Rivalen an, dann gehen deine Angriffe auf ihn. Enterhaken und Heldenhafter Sprung zielst du mit der Maus.
tut-abilities-pad = { $movement } · { $attack } · { $rescue }: Bewegung, Angriff, Rettung. Angriffe gehen auf den Rivalen vor dir. Enterhaken und Heldenhafter Sprung zielen dorthin, wo die Kamera hinsieht.
tut-end = Wer zuerst oben ist, gewinnt. Ein Sturz kostet nur Zeit: Du landest am Anfang deines Abschnitts. Viel Glück da oben!

## Title art
show-how-it-works = SO LÄUFT ES  ·  { $mode }
show-caption-wettkampf = Sechs am Start, Feuerbälle, Schafe, Todesgriffe. Wer zuerst oben ist, gewinnt.
show-caption-endlos = Zwanzig Abschnitte durch vier Welten. Jeder Abschnitt gibt dir eine Zwischenzeit.
show-caption-solo = Du gegen den Geist deiner Bestzeit.
show-caption-wochenturm = Jede Woche ein neuer Turm, an einem anderen Ort.
show-you-time = DU  { $time }
show-ghost-time = GEIST  { $time }
show-week = KW { $week }
show-week-now = KW { $week } · JETZT
show-week-soon = KW { $week } · BALD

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
profile-titles = Titel
profile-no-titles = Noch keiner - Titel gibt es nur durchs Spielen.
profile-next = Als Nächstes
