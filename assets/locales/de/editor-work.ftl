# Course editor: building messages, tray, jump checks, community tracks

## Tray tabs and names of pieces
work-tab-crates = Kisten & Fässer
work-tab-beams = Balken
work-tab-decks = Plattformen
work-tab-all = Alle Objekte
work-tab-traps = Fallen
work-tab-special = Besonderes
work-piece-crate = Kiste
work-piece-beam = Balken
work-piece-deck = Plattform
work-piece-object = Objekt
work-piece-trap = Falle
work-piece = Teil

## Special pieces
work-special-pad = Sprungpolster
work-special-ride = Fahrt
work-special-spin = Drehplattform
work-special-mount = Reitstrecke
work-special-goal = Zielsteg
work-special-pad-text = Wirft dich in hohem Bogen auf das nächste Teil, bis zu 6 m höher.
work-special-ride-text = Trägt die Läufer über eine Lücke. Am anderen Ende abspringen.
work-special-spin-text = Dreht sich, so zeigt der Absprung immer woandershin.
work-special-mount-text = Ab einem Teil der Strecke reitest du (klick auf das Teil).
work-special-goal-text = Ein breiter Steg für den Gipfel. Das letzte Teil ist das Ziel.

## Traps
work-trap-saw-text = Eine Säge schwingt quer über den Weg.
work-trap-sawpad-text = Eine Säge fährt über die Plattform hin und her.
work-trap-spikes-text = Stacheln fahren im Takt aus dem Boden.
work-trap-fire-text = Ein Totem speit im Takt Feuer über das Teil.
work-trap-wind-text = Ein Windstoß schiebt dich zur Seite.
work-trap-roll-text = Fässer rollen dir entgegen. Spring drüber oder weich aus.
work-trap-crumble-text = Bröckelt unter dir weg, wenn du zu lange stehst.
work-trap-float-text = Schwebt auf und ab. Pass den Moment für den Sprung ab.
work-trap-slide-text = Gleitet hin und her, der Absprung wandert mit.
work-trap-spin-text = Dreht sich, so zeigt der Absprung immer woandershin.
work-trap-ride-text = Fährt dich über eine Lücke. Am anderen Ende abspringen.
work-trap-pad-text = Wirft dich in hohem Bogen auf das nächste Teil.
work-trap-ice-text = Glattes Eis: du rutschst weiter, als du willst.
work-trap-mount-text = Ab hier reitest du auf einem Reittier.

## Building messages
work-undone = Rückgängig gemacht.
work-nothing-to-undo = Nichts mehr rückgängig zu machen.
work-redone = Wiederhergestellt.
work-nothing-to-redo = Nichts zu wiederholen.
work-tool-place = Bauen: wähl unten ein Teil und klick dann in den grünen Bereich.
work-tool-select = Bearbeiten: klick auf ein Teil, um es zu ziehen, zu drehen, zu vergrößern oder zu löschen.
work-tool-point = Punkt verschieben: klick auf eine Oberseite, dort kommt der gewählte Punkt hin.
work-piece-removed = Teil entfernt.
work-start-stays = Der Start bleibt.
work-start-settling = Einen Moment: Der Start sucht noch seinen Platz.
work-select-first = Wähl erst ein Teil (2, dann klicken).
work-duplicated = Verdoppelt.
work-favourite-off = Aus den Favoriten entfernt.
work-favourite-on = Zu den Favoriten hinzugefügt.
work-pick-point-first = Wähl erst einen Punkt (2, dann auf seinen Ring klicken).
work-no-trap = keine Falle
work-point-trap = Punkt { $n }: { $trap }.
work-trap-removed = Falle entfernt.
work-no-trap-here = Hier ist keine Falle (T setzt eine).
work-section-pick = Wähl einen Punkt ab dem zweiten: dort beginnt ein neuer Abschnitt.
work-section-off = Punkt { $n } beginnt keinen Abschnitt mehr.
work-section-on = Bei Punkt { $n } beginnt ein neuer Abschnitt.
work-section-type = Gib einen Namen für Abschnitt { $n } ein, Enter, wenn du fertig bist.
work-new-started = Neue Strecke begonnen.
work-loaded = „{ $name }“ geladen.
work-load-failed = Diese Strecke ließ sich nicht laden.
work-delete-ask = Klick noch einmal, um die Strecke zu löschen.
work-deleted = „{ $name }“ gelöscht.
work-delete-failed = Löschen ging nicht: { $error }
work-rename = Gib einen neuen Namen ein, Enter, wenn du fertig bist (danach Strg+S).
work-no-problems = Keine Probleme: jeder Zug klappt.
work-point-why = Punkt { $n }: { $why }
work-snap-on = Raster (0,5 m, 15°) an.
work-snap-off = Raster (0,5 m, 15°) aus.
work-point-moved-to = Punkt { $n } ist jetzt Punkt { $to }.
work-start-first = Weiter geht es nicht (der Start bleibt vorn).
work-code-copied = Code kopiert. Schick ihn deinen Freunden, sie fügen ihn unter „Teilen“ ein.
work-clipboard-unavailable = Die Zwischenablage ist gerade nicht erreichbar.
work-paste-first = Füg erst einen Code ein.

## Community tracks
work-report-thanks = Danke. Die Strecke wird geprüft.
work-report-ask = Klick noch einmal, um die Strecke zu melden.
work-still-loading = Die Strecke lädt noch ...
work-cant-start = Diese Strecke lässt sich nicht starten.
work-publish-not-ready = Veröffentlichen kannst du, sobald die Strecke spielbar ist (keine roten Sprünge, mindestens 4 Punkte).
work-publishing = Wird veröffentlicht ...
work-withdrawn = Strecke zurückgezogen.

## Picking and measuring models
work-very-big = Sehr groß ({ $size } m), darum fängt es kleiner an (+ / - ändert die Größe).
work-decor-pick = Dekoration: man kann nicht darauf stehen. Sie ist im Weg, wo immer du sie hinstellst.
work-model-unreadable = Dieses Modell lässt sich nicht lesen.
work-loading = Wird geladen ...
work-size = { $long } × { $wide } m, { $high } m hoch.
work-what-beam = Schmal: geh geradeaus drüber.
work-what-deck = Breit: Platz für Anlauf.
work-what-hop = Zum Draufspringen.
work-decor-tile = Dekoration: man kann nicht darauf stehen.
work-unreadable = Nicht lesbar.
work-measuring = Die Größe wird gemessen ...
work-in-favourites = Einer deiner Favoriten.
work-section-n = Abschnitt { $n }
work-own-track = { $site } - eigene Strecke
work-new-track = { $site } - neue Strecke

## Placing pieces, traps and points
work-trap-click-piece = Klick jetzt auf ein Teil der Strecke: dort kommt { $trap } hin.
work-trap-click = Klick auf ein Teil der Strecke: dort kommt { $trap } hin.
work-not-on-track = Dieses Teil gehört noch nicht zur Strecke.
work-start-no-traps = Der Start bleibt frei von Fallen.
work-mount-needs = Eine Reitstrecke braucht mehr Teile danach.
work-trap-needs = Dafür braucht es noch ein Teil danach.
work-trap-set = { $trap } gesetzt.
work-selected = Ausgewählt. Rechts drehen, vergrößern oder löschen.
work-decor-placed = Dekoration gesetzt. Sie ist der Strecke im Weg.
work-placed = { $name } gesetzt: { $how }
work-click-top = Klick auf die Oberseite eines Teils.
work-no-top = Dort ist keine Oberseite zum Stehen.
work-point-moved = Punkt { $n } verschoben.
work-point-added = Punkt { $n } hinzugefügt.

## Jump checks
work-zone-pad-high = Zu hoch: das Sprungpolster wirft höchstens { $max } m hoch.
work-why-in-rock = steckt im Fels
work-how-decor = Dekoration: man kann nicht darauf stehen, sie ist im Weg
work-plain-far = Zu weit: rück es näher an das Teil davor.
work-plain-high = Zu hoch: höchstens { $max } m über dem Teil davor.
work-plain-blocked = Da ist etwas im Weg.
work-plain-lands-early = Der Sprung landet vorher auf einem anderen Teil.
work-plain-inside = Hier steht schon ein Teil. Stell es daneben oder höher (Umschalt+Mausrad).
work-plain-close = Zu nah am Teil davor.
work-why-close = zu nah am Punkt davor
work-why-missing = Teil fehlt
work-why-high = zu hoch: +{ $rise } m (ein Sprung schafft höchstens { $max } m)
work-why-lands-early = landet vorher auf einem anderen Teil
work-why-blocked = ein Teil ist im Weg
work-why-scenery = eine Wand des Orts ist im Weg
work-why-far = zu weit: { $distance } m (bei { $rise } m höchstens { $reach } m)
work-why-pad-hits = der Wurf des Sprungpolsters trifft ein Teil
work-why-pad-scenery = der Wurf des Sprungpolsters trifft eine Wand des Orts
work-why-ride-end = vom Ende der Fahrt: { $why }
work-how-ride-end = { $how } (vom Ende der Fahrt)
work-how-pad = Sprungpolster-Wurf { $distance } m, { $rise } m
work-how-walk = zu Fuß, { $distance } m
work-how-jump = Sprung { $distance } m, { $rise } m
work-how-jump-slower = Sprung { $distance } m, { $rise } m (gebremst)

## Community browser
work-sort-popular = Beliebt
work-sort-new = Neu
work-sort-most-played = Meistgespielt
work-online-connecting = Verbinde mit dem Server ... Öffne das gleich noch einmal; bis dahin kannst du die Strecke als Code teilen.
work-online-logged-out = Melde dich im Titelbild unter Freunde mit Battle.net an, um Strecken zu sehen und zu veröffentlichen.
work-online-offline = Keine Verbindung zum Server. Prüf deine Internetverbindung und versuch es gleich noch einmal.
work-server-silent = Der Server antwortet gerade nicht. Versuch es gleich noch einmal.

## Pasted codes
work-paste-empty = Die Zwischenablage ist leer. Kopier zuerst einen Strecken-Code.
work-paste-not-code = Das ist kein Strecken-Code. Ein Code beginnt mit „HV1:“, kopier ihn ganz.
work-paste-empty-track = Die Strecke in diesem Code hat keine Teile.
work-paste-missing =
    { $n ->
        [one] 1 Teil ist nicht in deiner WoW-Installation (eine andere Version?), es wird fehlen.
       *[other] { $n } Teile sind nicht in deiner WoW-Installation (eine andere Version?), sie werden fehlen.
    }
work-paste-broken = Der Code ist unvollständig oder beschädigt. Kopier ihn noch einmal ganz.
work-imported-track = Übernommene Strecke
