# The descriptions of the abilities, and the hint while aiming one at a spot

## Abilities

ability-tritt = Tritt den nächsten Gegner vor dir von der Strecke.
ability-blinzeln = Springe in einem Augenblick bis zu 14 m nach vorn auf die Strecke.
ability-heldenhafter-sprung = Ziele mit der Maus und lande mit einem gewaltigen Satz bis zu 25 m weit auf einem Teil der Strecke.
ability-luftsprung = Ein zweiter Sprung mitten in der Luft.
ability-spurt = Renne 4 Sekunden lang deutlich schneller.
ability-gewitter = Eine Donnerwelle schleudert alle Gegner im Umkreis von 10 m fort.
ability-taifun = Ein Wirbelsturm wirft alle Gegner in einem Kegel vor dir bis zu 15 m weit zurück.
ability-todesgriff = Zieht den nächsten Gegner vor dir zu dir heran.
ability-sprung-des-glaubens = Reißt einen Gegner aus bis zu 22 m Entfernung zu dir.
ability-frostnova = Friert alle Gegner im Umkreis von 9 m für 2,5 Sekunden fest.
ability-feuerball = Ein Feuerball fliegt auf deinen Gegner und schleudert ihn fort.
ability-frostblitz = Ein Frostblitz stößt deinen Gegner zurück und verlangsamt ihn 4 Sekunden lang auf halbe Geschwindigkeit.
ability-verwandlung = Verwandelt einen Gegner 3 Sekunden lang in ein hilfloses Schaf. Ein Treffer bricht den Zauber.
ability-fussfeger = Betäubt alle Gegner im Umkreis von 6 m für 3 Sekunden.
ability-raketensprung = Schießt dich mit Raketenkraft nach vorn und in die Höhe.
ability-rueckzug = Ein Satz nach hinten, weg von der Gefahr.
ability-greifhaken = Ziele mit der Maus auf einen Teil der Strecke bis zu 25 m weit und lass dich hinziehen.
ability-levitieren = Schwebe 6 Sekunden lang ganz langsam zu Boden.
ability-gleiten = Gleite 4 Sekunden lang auf Dämonenschwingen.
ability-rueckruf = Beschwört einen Dämonenzirkel. Nochmal benutzt, kehrst du zu ihm zurück; mit Umschalt setzt du einen neuen.

## Aiming a spot

race-aim-go = Linksklick: los  ·  { $key }: abbrechen
race-aim-spot = Ziel: ein Teil der Strecke in Reichweite  ·  { $key }: abbrechen
