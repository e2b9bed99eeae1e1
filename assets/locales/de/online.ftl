# Connection notices, friends and groups, group races, lobby chat

## Connection notices
online-no-server = Kein Server eingerichtet
online-logged-out = Nicht angemeldet
online-logging-in = Anmeldung im Browser ...
online-connecting = Verbinde ...
online-online = Online
online-lost = Getrennt ({ $why }) - neuer Versuch ...
online-login-too-long = Die Anmeldung hat zu lange gedauert. Versuch es noch einmal.
online-login-other-network = Die Anmeldung kam aus einem anderen Netz. Melde dich bitte im Spiel neu an.
online-login-failed = Anmeldung fehlgeschlagen: { $why }
online-login-no-browser = Für die Anmeldung ließ sich kein Browser öffnen. Richte einen Standardbrowser ein und versuch es noch einmal.
online-login-expired = Deine Battle.net-Anmeldung ist abgelaufen. Melde dich bitte neu an.
online-place-lost = Die Verbindung war zu lange weg: dein Platz in der Gruppe ist verloren.
online-friend-request = { $name } möchte dein Freund sein
online-track-shared = „{ $title }“ ist geteilt (Version { $version }).
online-ranked = Platz { $place } von { $of } · Online-Ruhm { $fame } ({ $change })
online-invited = { $name } lädt dich in die Gruppe ein
online-back-in-group = Wieder verbunden, du bist noch in deiner Gruppe.
online-back-place-gone = Wieder verbunden, aber dein Platz in der Gruppe ist weg.

## Friends and group window
friends-online-fame = Online-Ruhm { $fame } · { $games } Rennen zusammen, { $wins } gewonnen
friends-muted = Stummgeschaltet: du siehst nichts mehr, was dieser Spieler schreibt.
friends-unmuted = Du siehst wieder, was dieser Spieler schreibt.
friends-guest-name-rule = Ein Gastname hat { $min } bis { $max } Zeichen: Buchstaben, Ziffern, Leerzeichen, - _ .
friends-code-rule = Ein Gruppen-Code hat 6 Zeichen.
friends-offline = Offline
friends-online = Online
friends-in-group = In einer Gruppe
friends-racing = Im Rennen
friends-lost-short = Getrennt - neuer Versuch ...
friends-refused-short = Abgelehnt
friends-banned-short = Gesperrt
friends-title = Freunde & Gruppe
friends-status-guest = { $status } · Gast
friends-log-out = Abmelden
friends-intro-title = Zusammen zum Gipfel
friends-intro = Füge Freunde per BattleTag hinzu, gründe eine Gruppe und teile ihren Code - dann lauft ihr gemeinsam, mit so vielen Bots, wie ihr wollt.
friends-lost-note = Keine Verbindung zum Server - ein neuer Versuch läuft.
friends-no-server-note = Der Online-Server ist noch nicht eingerichtet.
friends-log-in = Mit Battle.net anmelden
friends-guest-intro = Oder ohne Konto als Gast: Gruppen, Lobbys und Spielsuche gehen auch so. Freunde, Online-Ruhm und geteilte Strecken brauchen Battle.net.
friends-guest-field = Dein Name als Gast
friends-play-as-guest = Als Gast spielen
friends-friends = Freunde
friends-guest-note = Als Gast hast du keine Freundesliste und keinen Online-Ruhm. Mit Battle.net bekommst du beides, deine Gruppe teilst du so oder so per Code.
friends-battletag-field = BattleTag, z. B. Name#1234
friends-add = Hinzufügen
friends-wants-to-be-friends = MÖCHTE DEIN FREUND SEIN
friends-accept = Annehmen
friends-none-yet = Noch keine Freunde. Füge sie mit ihrem BattleTag hinzu - sie müssen das Spiel einmal online gestartet haben.
friends-invite = Einladen
friends-asked = ANGEFRAGT
friends-withdraw = Zurückziehen
friends-group = Gruppe
friends-invites-you = LÄDT DICH EIN
friends-join = Beitreten
friends-group-code = GRUPPEN-CODE
friends-code-hint = Freunde treten mit diesem Code bei.
friends-tag-leader = LEITUNG
friends-tag-away = GETRENNT
friends-tag-ready = BEREIT
friends-bots = Bots dabei: { $n }
friends-bots-max = BIS ZU { $n }
friends-not-ready = Nicht mehr bereit
friends-ready = Bereit
friends-ready-lead = { $n } von { $of } bereit. Du leitest: Modus und Strecke wählst du im Menü, "Rennen starten" startet für alle.
friends-ready-member = { $n } von { $of } bereit. Die Leitung wählt Modus und Strecke und startet das Rennen.
friends-leave-group = Gruppe verlassen
friends-create-group = Gruppe erstellen
friends-or-code = ODER MIT CODE
friends-code-field = Code
friends-invite-toast = { $name } lädt dich in die Gruppe ein

## Group races
net-match-start = Spiel gefunden – Start in { $s } s
net-no-connection = Keine Verbindung zum Server. Neuer Versuch läuft ...
net-other-version = { $name } hat eine andere Version von Halvoria. Zusammen geht es, wenn alle die neueste haben.
net-not-ready =
{ $n ->
        [one] Einer ist noch nicht bereit.
       *[other] { $n } sind noch nicht bereit.
    }
net-course-too-big = Diese Strecke ist zu groß, um sie mit der Gruppe zu teilen. Kürze sie im Editor oder wähle eine andere.
net-you-are-ready = Du bist bereit. Die Leitung startet das Rennen.
net-leader-starts = Die Leitung der Gruppe startet das Rennen.
net-leader-other-version = Die Leitung hat eine andere Version von Halvoria. Zusammen geht es, wenn alle die neueste haben.
net-back-in-race = Du bist zurück im laufenden Rennen.
net-back-at-point = Zurück im Rennen, an deinem letzten Punkt.
net-lost-race-goes-on = Verbindung zum Server verloren. Dein Rennen läuft weiter.
net-reconnected = Wieder verbunden.
net-lost-chip = Verbindung getrennt. Neuer Versuch läuft ...
net-player-lost = { $name } hat die Verbindung verloren
net-player-left = { $name } hat das Rennen verlassen
net-player-not-back = { $name } ist nicht zurückgekommen
net-player-back = { $name } ist wieder da

## Lobby chat
chat-guest-cannot-write = Als Gast kannst du mitlesen, aber nicht schreiben. Mit Battle.net geht beides.
chat-you = Du
chat-empty = Noch nichts geschrieben.
chat-guest-reads = Als Gast liest du mit.
chat-write-hint = Schreiben (T) …
