# The server's notices and refusals, by code

## Remaining time

time-forever = dauerhaft
time-minutes = { $n ->
    [one] noch 1 Minute
   *[other] noch { $n } Minuten
}
time-hours = { $n ->
    [one] noch 1 Stunde
   *[other] noch { $n } Stunden
}
time-days = { $n ->
    [one] noch 1 Tag
   *[other] noch { $n } Tage
}

## Notices and refusals, by code
server-kicked = Die Leitung hat dich aus der Gruppe genommen.
server-track-gone = Diese Strecke gibt es nicht mehr.
server-track-reported = Danke, die Strecke wird geprüft.
server-track-deleted = Deine Strecke ist gelöscht.
server-track-not-yours = Diese Strecke gehört dir nicht.
server-track-wait = Neue Strecken kannst du erst wieder teilen, wenn die Wartezeit um ist ({ $left }).
server-report-not-in-group = Melden kannst du nur Spieler aus deiner Gruppe.
server-report-thanks = Danke für die Meldung.
server-report-twice = Diesen Spieler hast du schon gemeldet.
server-friend-unknown = Diesen BattleTag kennt Halvoria nicht. Hat der Spieler das Spiel schon einmal online gestartet?
server-friend-self = Dich selbst kannst du nicht als Freund hinzufügen.
server-friend-too-many = Deine Freundesliste ist voll.
server-friend-now = Ihr seid jetzt Freunde.
server-friend-asked = Anfrage gesendet.
server-invite-not-friend = Einladen kannst du nur Freunde.
server-invite-not-playing = Dieser Freund ist gerade nicht im Spiel.
server-group-unknown = Zu diesem Code gibt es keine Gruppe.
server-group-gone = Diese Gruppe gibt es nicht mehr.
server-group-other-game = Diese Gruppe spielt eine andere Version von Halvoria.
server-group-busy = Diese Gruppe ist gerade im Rennen. Versuch es gleich noch einmal.
server-group-full = Diese Gruppe ist voll.
server-search-none = Gerade sucht niemand. Versuch es gleich noch einmal.
server-search-in-group = In einer Gruppe kannst du nicht allein suchen.
server-game-found = Spiel gefunden!
server-game-found-lobby = Spiel gefunden: du bist jetzt in einer Lobby.
server-rating-void = Dieses Rennen zählt nicht für die Wertung.
server-lobby-unknown = Diese Lobby gibt es nicht.
server-lobby-full = Diese Lobby ist voll.
server-lobby-gone = Diese Lobby gibt es nicht mehr.
server-chat-repeat = Das hast du gerade schon geschrieben.
server-chat-slow = Nicht so schnell, schreib gleich weiter.
server-chat-barred = Du darfst im Chat nicht schreiben ({ $left }).
server-signed-in-elsewhere = Du hast dich an einem anderen PC angemeldet.
server-admin-disconnect = Die Verbindung wurde vom Server getrennt.
server-banned = Du bist gesperrt ({ $left }).
server-server-full = Der Server ist voll. Versuch es gleich noch einmal.
server-server-stopping = Der Server startet gleich neu. Gleich geht es weiter.
server-too-many-logins = Zu viele Anmeldungen. Warte bitte kurz ({ $left }).
server-too-many-connections = Zu viele Verbindungen von deinem Netz aus.
server-update-needed = Für das Online-Spiel brauchst du die neueste Version von Halvoria.
server-login-battlenet-needed = Dafür brauchst du eine Anmeldung mit Battle.net.
server-login-invalid = Die Anmeldung gilt nicht. Melde dich bitte neu an.
server-login-expired = Deine Anmeldung ist abgelaufen. Melde dich bitte neu an.
server-battlenet-unreachable = Battle.net ist gerade nicht erreichbar.
server-battlenet-unreadable = Battle.net hat unverständlich geantwortet.
server-guest-name = Dieser Gastname ist schon vergeben.
server-guest-name-bad = Dieser Gastname geht nicht. Wähle bitte einen anderen.
server-guest-not-here = Gäste können hier nicht mitspielen.
server-guest-key = Dein Gastschlüssel gilt nicht mehr. Melde dich als Gast neu an.
server-guest-too-many = Zu viele Gäste von deinem Netz aus.
server-guest-no-chat = Als Gast kannst du nicht schreiben.
server-guest-no-friends = Als Gast hast du keine Freundesliste.
server-guest-no-report = Als Gast kannst du niemanden melden.
server-guest-no-tracks = Als Gast kannst du keine Strecken teilen.

## Connection errors, shown inside the status line "Getrennt (...)"
server-unreachable = Server nicht erreichbar
server-no-answer = keine Antwort vom Server
server-closed = Verbindung vom Server beendet
server-network = Netzwerkfehler
