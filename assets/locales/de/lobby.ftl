# Die Lobby der Renneinstellung, die Lobbysuche und die Spielersuche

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
