# Rennvorbereitung: die Zeilen unter dem Startknopf und auf der Rennkarte

setup-status-building = Strecke wird gebaut ...
setup-status-ready = { $set } von { $all } bereit
setup-status-ready-member = { $set } von { $all } bereit · die Leitung startet
setup-status-pick-first = Wähle zuerst eine Strecke.
own-status-none = Bau zuerst eine Strecke oder hol dir eine aus der Community.
own-none-picked = Keine Strecke gewählt
setup-none-yet = noch keine
setup-place-tower = Woche { $week } · { $site }
setup-place-own = { $name } (eigene, ohne Wertung)
setup-best-line = { $mode } · { $place }
rule-start-bottom = Ganz unten
