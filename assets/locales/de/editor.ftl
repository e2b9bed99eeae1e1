# Course editor: interface, opening, saving, testing, share codes

## Messages
editor-code-copied = Code kopiert ({ $n } Zeichen). Füg ihn ein, um die Strecke zu teilen.
editor-clipboard-error = Zwischenablage: { $error }
editor-code-loaded = Strecke aus dem Code geladen ({ $site }).
editor-code-missing-pieces = Der Code enthält Teile, die es hier nicht gibt.
editor-clipboard-no-code = In der Zwischenablage ist kein Strecken-Code (HV1:...).
editor-moved = Verschoben.
editor-name-taken = Eine Strecke „{ $name }“ gibt es schon. Gib dieser einen anderen Namen (F2).
editor-saved = „{ $name }“ gespeichert.
editor-save-too-short = Eine Strecke braucht mindestens zwei Punkte, bevor du sie speichern kannst.
editor-save-failed = Speichern ging nicht: { $error }
editor-cannot-open = Diese Strecke lässt sich hier nicht öffnen.
editor-imported = „{ $name }“ ist jetzt unter deinen Strecken.
editor-loaded = „{ $name }“ geladen.
editor-new-course = Neue Strecke: setz das erste Teil mit einem Klick (H: alle Tasten).
editor-test-too-short = Setz erst ein paar Teile: die Strecke braucht mindestens zwei Punkte.
editor-test-red =
    { $n ->
        [one] Test läuft. 1 roter Sprung, dort wird es schwer.
       *[other] Test läuft. { $n } rote Sprünge, dort wird es schwer.
    }
editor-test-building = Der Test wird aufgebaut ...

## Hint line
editor-hint-building = Die Strecke wird für den Test aufgebaut …
editor-hint-trap-here = Klick setzt „{ $trap }“ auf dieses Teil.
editor-hint-trap-pick = Klick auf ein Teil der Strecke – dort kommt „{ $trap }“ hin.
editor-hint-select-piece = Klick wählt dieses Teil zum Bearbeiten.
editor-hint-lower = { $why } Tiefer mit Bild ab oder Umschalt+Mausrad.
editor-height-same = gleiche Höhe
editor-hint-place = Klick setzt das Teil ({ $how }) · Höhe: { $height } – Umschalt+Mausrad · Drehen: Q/E
editor-hint-aim = Zeig mit der Maus in den grünen Bereich – ein Klick setzt das Teil.
editor-hint-start-settling = Der Ort baut sich noch auf. Gleich findet der Start seinen Platz.
editor-hint-pick-drag = Klick wählt das Teil · ziehen verschiebt es.
editor-hint-drag = Ziehen verschiebt das Teil · rechts: drehen, Größe, Höhe, löschen.
editor-hint-select = Klick auf ein Teil wählt es aus. Zum Weiterbauen oben „Bauen“.
editor-hint-point = Klick auf eine Oberseite: der gewählte Punkt kommt dorthin.

## Status chip and saved mark
editor-chip-empty = Noch leer – setz das erste Teil
editor-chip-playable = Strecke spielbar
editor-chip-broken =
    { $n ->
        [one] 1 Sprung geht nicht – anzeigen
       *[other] { $n } Sprünge gehen nicht – anzeigen
    }
editor-mark-unsaved = · nicht gespeichert
editor-mark-saved = · gespeichert

## Top bar
editor-title = Strecken-Editor
editor-build = Bauen
editor-build-tip = Teile setzen (Taste 1)
editor-edit = Bearbeiten
editor-edit-tip = Teile anklicken, verschieben und drehen (Taste 2)
editor-undo = Rückgängig
editor-key-undo = Strg+Z
editor-redo = Wiederholen
editor-key-redo = Strg+Y
editor-share = Teilen
editor-share-tip = Die Strecke als Code teilen oder einen Code laden
editor-community = Community
editor-community-tip = Strecken anderer Spieler ansehen und spielen
editor-help-tip = Hilfe: alle Tasten (H)
editor-advanced = Erweitert
editor-advanced-tip = Reihenfolge, Abschnitte und Fallen der Strecke
editor-save = Speichern
editor-key-save = Strg+S
editor-test = Testen
editor-test-tip = Lauf die Strecke selbst (F5)
editor-leave = Verlassen

## Tray
editor-search-typing = Suche: { $text }|
editor-search-empty = Suchen …
editor-search-shown = Suche: { $text }
editor-search-tip = Teile nach Namen finden (Strg+F)
editor-view-all = Alle
editor-view-favourites = Favoriten
editor-view-recent = Zuletzt
editor-all-expansions = alle Erweiterungen
editor-favourite = Favorit
editor-favourite-tip = Das gewählte Teil bei den Favoriten merken
editor-tab-recommended = Empfohlen für deine Strecke
editor-tab-traps = Wähle eine Falle und klick dann auf ein Teil der Strecke.
editor-tab-special = Besondere Teile: Sprungpolster, Fahrten, Drehscheiben, Reittiere und Ziel.

## Selected piece
editor-selected = Ausgewählt
editor-start = Start
editor-piece-size = Größe ×{ $scale } · { $above } m über dem Start
editor-start-stays = Der Start bleibt, wo er ist.
editor-turn-left = Links drehen
editor-key-q = Taste Q
editor-turn-right = Rechts drehen
editor-key-e = Taste E
editor-smaller = Kleiner
editor-key-minus = Taste -
editor-bigger = Größer
editor-key-plus = Taste +
editor-lower = Tiefer
editor-key-page-down = Bild ab (Umschalt: feiner)
editor-higher = Höher
editor-key-page-up = Bild auf (Umschalt: feiner)
editor-duplicate = Verdoppeln
editor-key-duplicate = Strg+D
editor-delete = Löschen
editor-key-delete = Entf
editor-trap-of = Falle: { $trap }
editor-trap-remove = Falle entfernen
editor-trap-add = Falle setzen
editor-trap-add-tip = Wähl unten eine Falle und klick dann auf dieses Teil
editor-build-on = Weiterbauen
editor-build-on-tip = Neue Teile kommen nach diesem
editor-test-here = Ab hier testen
editor-test-here-tip = Den Test an diesem Teil beginnen

## Advanced panel
editor-your-tracks = Deine Strecken
editor-new-track = Neue Strecke
editor-rename = Umbenennen
editor-copy-code = Code kopieren
editor-copy-code-tip = Die Strecke als Code zum Teilen (Strg+C)
editor-paste-code = Code einfügen
editor-paste-code-tip = Eine geteilte Strecke laden (Strg+V)
editor-against-rivals = Gegen Rivalen
editor-against-rivals-tip = Wettkampf mit Bots (F6)
editor-grid-on = Raster an
editor-grid-off = Raster aus
editor-grid-tip = Auf 0,5 m und 15° einrasten (G)
editor-landing-spot = Landepunkt
editor-landing-spot-tip = Wo du auf einem Teil landest (Taste 3)
editor-pick-to-set = Wähl ein Teil (Bearbeiten), um Reihenfolge, Abschnitt und Falle festzulegen.
editor-piece-of-track = Teil { $n } der Strecke
editor-section-of = Abschnitt { $n }: { $name }
editor-earlier = Früher
editor-key-earlier = Strg+Pfeil hoch
editor-later = Später
editor-key-later = Strg+Pfeil runter
editor-section-remove = Abschnitt entfernen
editor-section-here = Abschnitt hier
editor-section-here-tip = Hier beginnt ein neuer Abschnitt (K)
editor-section-name = Abschnittsname
editor-trap-period = Takt { $value } s
editor-trap-phase = Versatz { $value }
editor-trap-direction = Richtung
editor-trap-travel = Weg { $value } m
editor-trap-spin = Drehung { $value }°/s
editor-trap-ridden =
    { $n ->
        [one] 1 Teil befahren
       *[other] { $n } Teile befahren
    }
editor-trap-width = Breite { $value } m
editor-trap-length = Länge { $value } m

## Own tracks window
editor-none-saved = Noch keine Strecke gespeichert.
editor-load = Laden
editor-solo = Solo
editor-rivals = Rivalen
editor-sure = Sicher?
editor-community-tracks = Community-Strecken
editor-close = Schließen

## Help window
editor-help-title = So geht es
editor-help-view = Ansicht
editor-help-track = Strecke
editor-help-pick-keys = 1 / Klick in die Leiste
editor-help-pick = Teil wählen
editor-help-place-keys = Linksklick
editor-help-place = Teil in den grünen Bereich setzen
editor-help-height-keys = Umschalt+Mausrad / Bild auf, Bild ab
editor-help-height = höher oder tiefer
editor-help-turn = drehen
editor-help-size = kleiner oder größer
editor-help-trap-keys = Fallen-Reiter, dann Klick
editor-help-trap = Falle auf ein Teil setzen
editor-help-select-keys = 2 / Klick auf ein Teil
editor-help-select = Teil wählen und ziehen
editor-help-change-keys = Q, E, +, -, Bild auf, Bild ab
editor-help-change = das gewählte Teil ändern
editor-help-delete-keys = Entf
editor-help-delete = das gewählte Teil löschen
editor-help-undo-keys = Strg+Z / Strg+Y
editor-help-undo = rückgängig und wiederholen
editor-help-orbit-keys = rechte Maustaste ziehen
editor-help-zoom-keys = Mausrad
editor-help-zoom = näher oder weiter weg
editor-help-pan-keys = mittlere Maustaste ziehen / WASD
editor-help-pan = Ansicht verschieben
editor-help-whole = die ganze Strecke zeigen
editor-help-focus = auf das gewählte Teil schauen
editor-help-test = allein testen / gegen Bots
editor-help-save = speichern
editor-help-code-keys = Strg+C / Strg+V
editor-help-code = als Code kopieren / Code einfügen
editor-help-escape = Fenster schließen, Auswahl aufheben

## Changes not saved
editor-confirm-leave = Du verlässt den Editor.
editor-confirm-new = Du beginnst eine neue Strecke.
editor-confirm-load = Du lädst eine andere Strecke.
editor-not-saved = Nicht gespeichert
editor-confirm-text = { $what } Die Änderungen an dieser Strecke sind noch nicht gespeichert.
editor-discard = Verwerfen
editor-cancel = Abbrechen

## First steps and difficulty
editor-intro-title = So baust du eine Strecke
editor-intro-1 = Wähl ein Teil
editor-intro-1-text = Unten in der Leiste liegen Kisten, Balken und Plattformen. Klick auf eins.
editor-intro-2 = Klick in den grünen Bereich
editor-intro-2-text = Grün heißt: von hier aus erreichbar. Rote Sprünge sind zu weit oder zu hoch.
editor-intro-3-text = Lauf deine Strecke selbst (F5). Danach speichern und teilen.
editor-intro-go = Los geht’s
editor-hard-1 = leicht
editor-hard-2 = mittel
editor-hard-3 = anspruchsvoll
editor-hard-4 = schwer
editor-hard-5 = sehr schwer

## Share window
editor-share-title = Strecke teilen
editor-share-about = Ein Code enthält nur Zahlen und Positionen, keine Dateien aus den Spieldaten. Wer ihn einfügt, baut die Strecke mit seinen eigenen Daten.
editor-share-as-code = „{ $name }“ als Code
editor-code-cut = { $code } …  ({ $n } Zeichen)
editor-from-code = Strecke aus einem Code
editor-from-code-how = Kopier einen Code, der mit HV1: beginnt, und füg ihn hier ein.
editor-code-summary = { $site } · { $pieces } Teile · { $points } Punkte · { $traps } Fallen · { $hardness }
editor-import = Übernehmen
editor-import-about = Die Strecke wird unter deinen Strecken gespeichert, und du kannst an ihr weiterbauen.

## Community tracks
editor-others-tracks = Strecken anderer Spieler
editor-update-mine = Meine aktualisieren
editor-publish-mine = Meine veröffentlichen
editor-publish-tip = Die offene Strecke für alle, sobald sie spielbar ist und du angemeldet bist
editor-com-search-tip = Titel oder Autor. Enter sucht
editor-all-places = Alle Orte
editor-loading = Wird geladen …
editor-one-moment = Einen Moment.
editor-unavailable = Gerade nicht verfügbar
editor-share-by-code = Eine Strecke per Code teilen
editor-no-tracks = Keine Strecken gefunden
editor-be-first = Sei der Erste: bau eine Strecke und veröffentliche sie (oben rechts).
editor-nothing-found = Nichts zu dieser Suche. Versuch einen anderen Ort oder ein anderes Wort.
editor-by = von { $author } · { $site }
editor-likes-plays = { $likes } gefällt das · { $plays } gespielt
editor-card-size =
    { $pieces ->
        [one] 1 Teil
       *[other] { $pieces } Teile
    } · { $length } m · { $hardness }
editor-detail-size =
    { $pieces ->
        [one] 1 Teil
       *[other] { $pieces } Teile
    } · { $points ->
        [one] 1 Punkt
       *[other] { $points } Punkte
    } · { $length } m lang · { $height } m hoch
editor-detail-rating = { $hardness } · { $likes } gefällt das · { $plays } gespielt
editor-track-loading = Die Strecke wird geladen …
editor-best-times = Bestzeiten
editor-no-times = Noch keine Zeiten. Lauf als Erster bis ganz nach oben.
editor-play = Spielen
editor-import-tip = Als eigene Strecke übernehmen und weiterbauen
editor-like = Gefällt mir
editor-liked = Gefällt dir
editor-report = Melden
editor-report-sure = Wirklich melden?
editor-withdraw = Zurückziehen
editor-page = Seite { $n }
