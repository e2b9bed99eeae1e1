# Installation choice, loading, crash reports, updates and recovery

## Installation choice
install-not-remembered = Konnte den Ordner nicht merken: { $error }
install-not-wow = { $dir } ist kein WoW-Ordner. Gesucht ist der Ordner „World of Warcraft“ (mit _retail_ darin).
install-not-retail = Das ist { $flavor }, nicht WoW Retail. Wähle den Ordner „World of Warcraft“ oder darin _retail_.
install-no-retail = In diesem WoW-Ordner ist kein Retail installiert (nur z. B. Classic). Halvoria braucht WoW Retail.
install-not-retail-open = Der gemerkte Ordner ist nicht WoW Retail (zum Beispiel Classic). Wähle bitte den Retail-Ordner.
install-pick-title = World-of-Warcraft-Ordner wählen
install-no-dialog = Auf diesem System ließ sich kein Ordnerdialog öffnen. Trag den Ordner als wow_dir in { $file } ein und suche dann neu.
install-heading = SO KOMMST DU INS SPIEL
install-intro = Halvoria zeigt die Welten, Figuren und Klänge aus World of Warcraft. Wähle, woher sie kommen.
install-found = WoW ist auf diesem PC
install-installed = WoW ist schon installiert
install-choose-folder = Wähle den Ordner „World of Warcraft“ (der mit _retail_ darin).
install-use = Verwenden
install-other-folder = Anderer Ordner
install-pick-folder = Ordner wählen
install-free = WoW kostenlos installieren
install-free-text = Über die Battle.net-App, die Starter-Edition reicht (rund 100 GB). Danach hier neu suchen.
install-open-bnet = Battle.net öffnen
install-search-again = Neu suchen
install-size-unprepared = noch nicht vorbereitet
install-size = rund { $gb } GB
install-without = Ohne Installation spielen
install-without-text = Nur die Dateien, die das Spiel braucht ({ $size }), direkt von Blizzards offiziellem Server. Anmeldung mit deinem Battle.net-Konto.
install-sign-in = Mit Battle.net anmelden
install-without-heading = OHNE INSTALLATION SPIELEN
install-saved-in = Gespeichert wird in { $dir }. Brichst du ab, bleibt Geladenes dort, und beim nächsten Mal geht es weiter.
install-cancel = Abbrechen
install-download-failed = Herunterladen gescheitert – { $what }: { $reason }
install-no-connection = keine Verbindung. Bist du online? Dann hier neu suchen.
install-no-definitions = keine im Archiv gefunden.

## Crash report
crash-label = Absturzbericht
crash-asking-head = Halvoria ist abgestürzt
crash-asking-text = Beim letzten Mal ist das Spiel abgestürzt. Schick uns den Bericht, dann können wir den Fehler finden. Er enthält nur, was im Spiel passiert ist, keine Namen und keine Ordner deines PCs.
crash-send = Bericht senden
crash-skip = Nicht senden
crash-sending-head = Wird gesendet …
crash-sending-text = Einen Moment.
crash-sent-head = Danke!
crash-sent-text = Der Bericht ist angekommen.
crash-failed-head = Nicht gesendet
crash-failed-text = Der Bericht kam nicht an. Ist das Internet da? Du kannst es noch einmal versuchen.
crash-retry = Noch einmal
crash-dialog-head = Halvoria ist leider abgestürzt.
crash-dialog-next = Beim nächsten Start kannst du uns den Absturzbericht mit einem Klick schicken.

## Updates and news
update-version = Version { $version }
update-edition-vavo = Vavo
update-label = Update
update-label-back = Update zurückgenommen
update-back-text = Version { $version } ließ sich auf diesem PC nicht starten. Du spielst mit der bisherigen Version weiter, bis eine neuere da ist.
update-understood = Verstanden
update-loading = Version { $version } wird geladen
update-percent = { $percent } %
update-label-ready = Update bereit
update-ready-text = Neu starten, und du spielst die neue Version. Sonst ist sie beim nächsten Start da.
update-restart = Neu starten
update-later = Später
update-label-new = Neue Version
update-available = Version { $version } ist da
update-manual-text = Das Spiel kann sich hier nicht selbst aktualisieren. Lade die neue Version von der Webseite.
update-download = Herunterladen
update-news-label = Neu in diesem Update
update-news-title = Dieses Update
update-show = Anzeigen
update-all-notes = Alle Patchnotes
update-patch-notes = Patchnotes
update-on = Weiter

## Play without installation
cdn-moment = Einen Moment ...
cdn-sign-in-browser = Bitte im Browser bei Battle.net anmelden.
cdn-cancelling = Wird abgebrochen ...
cdn-preparing = Die Dateien werden vorbereitet ...
cdn-loading-as = Angemeldet als { $account }. Die Dateien werden geladen.
cdn-loading = Die Dateien werden geladen.
cdn-progress = { $done } von { $total } MB
cdn-left =
    { $n ->
        [one] noch etwa eine Minute
       *[other] noch etwa { $n } Minuten
    }
cdn-not-prepared = Der Modus ohne Installation ist noch nicht vorbereitet.
cdn-off = Der Modus ohne Installation ist zurzeit nicht verfügbar.
cdn-no-build-config = Build-Konfiguration nicht verfügbar (WoW-Patch?): { $error }

## Restart after a graphics error
recover-memory = Der Grafikspeicher war voll. Halvoria hat neu gestartet und die Grafik gesenkt.
recover-driver = Der Grafiktreiber wurde zurückgesetzt. Halvoria hat neu gestartet.

## Loading
load-tip = Tipp
load-tagline = Ein Wettlauf in den Himmel über Azeroth
load-fan-game = Ein Fanspiel in der Welt von World of Warcraft
load-opening = Die WoW-Installation wird geladen ...
load-fetching = Erster Start: { $what } wird geladen ... { $percent }%
load-what-listfile = die Dateiliste (wowdev listfile)
load-what-dbd = die Tabellen-Definitionen (WoWDBDefs)
load-world = Die Welt wird geladen ...
load-building = Die Strecke wird gebaut ... { $percent }%
load-filming = Die Vorschau wird gefilmt (nur beim ersten Start) ...
load-building-plain = Die Strecke wird gebaut ...
load-tip-edge = Lauf bis an die Kante und spring erst dann: So landest du mitten auf dem nächsten Stück.
load-tip-beams = Auf schmalen Balken lieber gehen als rennen ({ $key }).
load-tip-kick = Dein Tritt ({ $key }) stößt Rivalen von ihrem Platz.
load-tip-fall = Fällst du, fängt dich der Anfang des Abschnitts wieder auf.
load-tip-hook = Der Enterhaken zieht dich zu der Stelle, auf die die Kamera zielt.
load-tip-hurdles = Spring über die Hürden auf breiten Wagen, ohne langsamer zu werden.
load-tip-summit = Wer zuerst auf dem Gipfelsteg steht, gewinnt.
load-tip-emotes = Emotes: T tanzen, L lachen, B verbeugen, J jubeln.
