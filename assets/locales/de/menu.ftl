# Title menu: top bar, mode cards, setup, lobby, pickers

## Windows and pickers
menu-close = Schließen
menu-picker-keys = Klick wählt · Esc schließt
menu-picker-pad = {"{A}"} wählt · {"{B}"} schließt

## Top bar
menu-claim = Wer ist zuerst oben?
menu-back = Zurück
menu-play = Spielen
menu-welcome = Willkommen zurück, { $name }
menu-feedback = Feedback
menu-feedback-beta = Feedback geben
menu-friends = Freunde
menu-settings = Einstellungen
menu-quit = Beenden

## Mode cards
menu-choose-mode = Wähle deinen Modus
menu-card-wettkampf = Bis zu sechs am Start, Fallen, Feuerbälle. Wer ist zuerst oben?
menu-card-solo = Allein gegen die Uhr und den Geist deiner Bestzeit.
menu-card-endlos = Die Himmelsleiter: vier Welten übereinander, 20 Abschnitte.
menu-card-wochenturm = Jede Woche ein neuer Turm. Alle klettern denselben.
menu-card-own = Bau deine Strecke im Editor und teile sie per Code.
menu-card-friends = Mit Freunden
menu-card-friends-blurb = Gruppe per Code, bis zu sechs Spieler, Online-Ruhm.
menu-fact-runners = 2–6 Läufer
menu-fact-rated = gewertet
menu-fact-bracket = { $bracket }: { $fame } Ruhm
menu-fact-worlds = 5 Welten
menu-fact-no-best = noch keine Bestzeit
menu-fact-best = Bestzeit { $time }
menu-fact-no-limit = ohne Zeitlimit
menu-fact-week = KW { $week } · { $site }
menu-fact-own-count =
    { $n ->
        [0] noch keine
        [one] 1 Strecke
       *[other] { $n } Strecken
    }
menu-fact-editor = Editor
menu-fact-online = Online
menu-fact-group-code = Gruppencode
menu-dpad = Steuerkreuz
menu-hint-choose-mode = Modus wählen
menu-hint-go-on = weiter mit { $mode }

## Setup
setup-hero = Held
setup-all-heroes = Alle Helden
setup-rules = Regeln
setup-your-race = Dein Rennen
setup-start = RENNEN STARTEN
setup-hint-start = Start
setup-key-arrows = Pfeile
setup-track = Strecke
setup-abilities = Fähigkeiten
setup-hint-choose = wählen
setup-hint-back = zurück
setup-rated-own = Deine eigene Strecke: nicht gewertet.
setup-rated-online = Online zusammen: gewertet vom Server (Online-Ruhm).
setup-rated-pure = Reines Rennen: keine Angriffe, kein Tritt, die Bots greifen nicht an. Nicht gewertet.
setup-rated-bracket = Gewertet im { $bracket }: jede Läuferzahl hat ihre eigene Wertung, wie Arenen.
setup-track-sites = Fünf Welten, jede mit eigenen Fallen
setup-own-course = Deine eigene Strecke
setup-own-course-blurb = Aus dem Editor oder der Community
setup-track-endless = Immer dieselbe. Wie weit kommst du?
setup-endless-title = Die Himmelsleiter
setup-endless-blurb = Über dem Kristallsee: Wasser, Feuer, Frost, Arkan. 20 Abschnitte.
setup-track-tower = Jede Woche ein anderer Ort
setup-week-now = KW { $week } · JETZT
setup-track-own-none = Noch keine. Bau deine erste oder hol dir eine aus der Community
setup-track-own-pick = Wähle eine deiner Strecken
setup-community = Community-Strecken
setup-click = Klick
setup-abilities-hint = { $click } zum Wechseln · { $key }: Tritt hast du immer
setup-abilities-hint-alone = { $click } zum Wechseln · keine Gegner, also kein Angriff und kein Tritt
setup-abilities-hint-peace = { $click } zum Wechseln · Angriffe sind aus, also kein Angriff und kein Tritt
setup-rated-own-best = Deine eigene Strecke: nicht gewertet, Bestzeiten zählen je Strecke.
setup-endless-tag = EIN ORT · VIER WELTEN
setup-endless-reached = Erreicht: { $section }
setup-tower-blurb = Diese Woche klettern alle hier: { $theme }, für alle dieselben Fallen.
setup-attack-off = Nur gegen Gegner mit Angriffen
setup-rules-led = Die Regeln legt die Gruppenleitung fest.
setup-rules-endless = Kein Zeitlimit: kletter, so weit du kommst.
setup-rules-solo = Es zählt deine Bestzeit je Welt, und online der Weltrekord.
setup-rules-tower = Für alle gleich. Zählt nicht für deine Wertung.

## Rules
rule-mode = Modus
rule-mode-about = Allein gegen die Uhr oder gegen Gegner
rule-strength = Gegnerstärke
rule-strength-about = Für alle Bots. In der Lobby stellst du jeden einzeln ein.
rule-limit = Zeitlimit
rule-limit-about = Danach zählt die erreichte Höhe
rule-limit-fixed-about = Fest, für alle gleich
rule-minutes = { $minutes } Min.
rule-attacks = Angriffe
rule-attacks-about = Zauber und Tritt gegen die anderen. Aus: ein reines Rennen, nicht gewertet
rule-weather = Wetter
rule-weather-about = Schnee, Regen oder Sturm mitten im Rennen
rule-ghost = Geist
rule-ghost-about = Dein bester Lauf klettert neben dir
rule-world-ghost = Weltrekord-Geist
rule-world-ghost-about = Der schnellste Lauf aller Spieler (online)
rule-start = Start
rule-start-about = Ab einem erreichten Abschnitt, dann ohne Bestzeit und Geist
rule-start-section = Abschnitt { $n }
rule-rivals = Gegner
rule-rivals-tower-about = Angriffe an, für alle dasselbe Wetter
rule-rivals-tower = 5 Gegner

## Own tracks
own-new = Neue Strecke bauen
own-edit = Im Editor bearbeiten
own-empty-title = Noch keine eigenen Strecken
own-empty-text = Bau deine erste im Editor: Stück für Stück, jeder Sprung geprüft. Oder hol dir eine Strecke aus der Community.
own-page = { $n } / { $all }
own-points =
    { $n ->
        [one] 1 Punkt
       *[other] { $n } Punkte
    }

## Community panel
community-about = Strecken anderer Spieler: spiel sie, übernimm sie als deine, bewerte sie.
community-sign-in = Anmelden
community-again = Nochmal versuchen
community-play-as = Spielen · { $mode }
community-online-connecting = Verbinde mit dem Server … einen Moment.
community-detail = Strecke
community-pick-one = Wähl links eine Strecke: Bestzeiten, spielen, als eigene übernehmen.
community-be-first = Mach den Anfang: bau eine Strecke im Editor und veröffentliche sie dort unter „Community“.

## Lobby
lobby-title = Lobby
lobby-bracket-chip = { $bracket } · { $n } Läufer
lobby-online-fame = Online-Ruhm
lobby-fame = Ruhm
lobby-standing = { $rank } · { $fame } { $what }
lobby-rated-own = Eigene Strecke - keine Wertung, nur Bestzeiten
lobby-rated-online-new = Online im { $bracket }: noch kein Rennen, Startwert
lobby-rated-online = Online zusammen: gewertet im { $bracket } (online)
lobby-rated = Wertung im { $bracket }{ $next }
lobby-to-next = { " " }· noch { $n } bis { $rank }
lobby-rated-pure = Reines Rennen ohne Angriffe - nicht gewertet
lobby-track = STRECKE
lobby-group-code = GRUPPEN-CODE
lobby-public = ÖFFENTLICH
lobby-private = PRIVAT
lobby-own-course = Eigene Strecke · nicht gewertet, Bestzeit zählt
lobby-own-course-by = Eigene Strecke von { $author } · nicht gewertet, Bestzeit zählt
lobby-search = Gegner suchen
lobby-cancel-search = Suche abbrechen
lobby-browse = Lobbys ansehen
lobby-create-group = Gruppe gründen
lobby-sign-in = Online: Anmelden und mitspielen

## Plätze
lobby-you = Du
lobby-line-fame = { $rank } · { $fame } Ruhm
lobby-tag-away = GETRENNT
lobby-tag-other-version = ANDERE VERSION
lobby-tag-leader = LEITUNG
lobby-tag-ready = BEREIT
lobby-tag-waiting = WARTET
lobby-tag-guest = GAST
lobby-mute = Stumm
lobby-unmute = Laut
lobby-report = Melden
lobby-report-sure = Sicher?
lobby-line-guest = { $hero } · ohne Wertung
lobby-line-unrated = { $hero } · noch keine Wertung
lobby-line-online = { $rank } · { $fame }
lobby-line-viewer = Zuschauer aus dem Chat
lobby-block = Sperren
lobby-bot = Bot { $n }
lobby-ai-letter = KI
lobby-line-bot = Computer · Stärke { $strength }
lobby-free-seat = Freier Platz
lobby-line-free = Bot oder Freund dazu
lobby-line-free-group = Code teilen oder einladen
lobby-add-bot = + Bot
lobby-invite = Einladen

## Startknopf und Spielersuche
lobby-ready = BEREIT
lobby-ready-waiting = BEREIT - WARTE AUF START
lobby-searching = Suche läuft · { $time }{ $others }
lobby-search-others = { " " }· { $n } suchen gerade

## Offene Lobbys
lobby-open-lobbies = Offene Lobbys
lobby-browse-about = Offene Lobbys anderer Spieler. Tritt bei und kletter mit.
lobby-all-sizes = Alle
lobby-refresh = Aktualisieren
lobby-offline-title = Nicht angemeldet
lobby-offline-words = Offene Lobbys siehst du, sobald du online bist. Anmelden kannst du dich unter „Freunde“, auch als Gast.
lobby-browse-sign-in = Anmelden
lobby-none-title = Gerade ist keine Lobby offen
lobby-none-words = Mach deine Gruppe öffentlich, dann taucht sie hier auf. Oder such ein Spiel, dann bringt dich der Server mit anderen zusammen.
lobby-find-game = Spiel suchen
lobby-of = Lobby von { $name }
lobby-seats = { $taken } von { $all } Plätzen
lobby-average-fame = Ø { $fame } Ruhm
lobby-racing = IM RENNEN
lobby-full = VOLL
lobby-detail = Lobby
lobby-pick-one = Wähl links eine Lobby. Hier siehst du, wer sie leitet, welche Strecke läuft und mit welchen Regeln.
lobby-led-by = Leitung: { $leader }
lobby-fact-mode = MODUS
lobby-fact-seats = PLÄTZE
lobby-fact-fame = STÄRKE
lobby-fact-limit = ZEITLIMIT
lobby-fact-attacks = ANGRIFFE
lobby-fact-weather = WETTER
lobby-join = Beitreten
lobby-racing-words = Die Lobby ist gerade im Rennen. Danach kannst du beitreten.
lobby-full-words = Alle Plätze sind belegt.

## Held
menu-pick-hero = Held wählen
menu-kind-race = Volk
menu-kind-creature = Kreatur
menu-hero-picker-keys = Klick wählt · ‹ › blättert · Esc schließt

## Fähigkeitsplatz
menu-pick-slot = { $slot } wählen

## Wertungskarte
menu-ratings = Wertungen
menu-profile = Profil
menu-your-profile = Dein Profil
menu-ratings-hint = Dein Ruhm in jeder Klasse, offline und online
menu-ratings-season = Diese Saison
menu-online-line = Online: { $fame } Ruhm

## Übersicht
menu-the-ranks = Die Ränge
menu-rank-start = Start
menu-rank-from = ab { $fame }
menu-fame = { $fame } Ruhm
menu-top-rank = Höchster Rang
menu-to-next = Noch { $n } bis { $rank }

## Setup status line
setup-status-building = Strecke wird gebaut ...
setup-status-ready = { $set } von { $all } bereit
setup-status-ready-member = { $set } von { $all } bereit · die Leitung startet
setup-status-pick-first = Wähle zuerst eine Strecke.
own-status-none = Bau zuerst eine Strecke oder hol dir eine aus der Community.
own-status-unraceable = Diese Strecke lässt sich noch nicht fahren: Sie braucht mindestens zwei Punkte auf ihren Teilen. Bau sie im Editor fertig.
own-none-picked = Keine Strecke gewählt
setup-none-yet = noch keine
setup-place-tower = KW { $week } · { $site }
setup-place-own = { $name } (eigene, ohne Wertung)
setup-best-line = { $mode } · { $place }
rule-start-bottom = Ganz unten
