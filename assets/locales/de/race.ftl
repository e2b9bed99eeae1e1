# Race feed, aiming, heroes, traps and abilities

## Heroes

hero-zwerg = Zwerg
hero-gnomin = Gnomin
hero-goblin = Goblin
hero-blutelfe = Blutelfe
hero-tauren = Tauren
hero-orcin = Orcin
hero-mensch = Mensch
hero-nachtelfe = Nachtelfe
hero-untoter = Untoter
hero-troll = Troll
hero-draenei = Draenei
hero-worgen = Worgen
hero-pandaren = Pandaren
hero-nachtgeborene = Nachtgeborene
hero-hochbergtauren = Hochbergtauren
hero-leerenelfe = Leerenelfe
hero-lichtgeschmiedeter = Lichtgeschmiedeter
hero-zandalari = Zandalari
hero-kul-tiraner = Kul Tiraner
hero-dunkeleisenzwergin = Dunkeleisenzwergin
hero-vulpera = Vulpera
hero-mag-har = Mag'har
hero-mechagnom = Mechagnom
hero-irdener = Irdener
hero-murloc = Murloc
hero-oger = Oger
hero-kobold = Kobold
hero-furbolg = Furbolg
hero-stacheleber = Stacheleber

## The race

race-you = Du
race-fell = Du bist abgestürzt.
race-pushed-you = { $by } hat dich hinuntergestoßen!
race-you-pushed = Du hast { $name } hinuntergestoßen!
race-pushed = { $by } hat { $name } hinuntergestoßen.
race-you-summit = Du bist am Gipfel! Platz { $place }.
race-summit = { $name } ist am Gipfel. Platz { $place }.
race-split = Abschnitt { $section } · { $name } · { $time }{ $delta }
race-one-minute = Noch eine Minute!
race-time-up = Die Zeit ist um!
race-shortcut = Abkürzung zählt nicht. Zurück auf die Strecke!
race-ghost-tag = GEIST { $time }

## Storms

storm-rain-coming = Regen zieht auf. Gleich kommt Wind.
storm-rain-here = Regen und Wind! Sprünge treiben zur Seite, lenk dagegen.
storm-snow-coming = Schneefall zieht auf. Gleich wird es glatt.
storm-snow-here = Schneefall! Jeder Boden ist jetzt rutschig.
storm-ash-coming = Ascheregen zieht auf. Gleich kommt Wind.
storm-ash-here = Ascheregen und Wind! Sprünge treiben zur Seite, lenk dagegen.
storm-arcane-coming = Ein arkaner Sturm zieht auf.
storm-arcane-here = Arkaner Sturm! Sprünge treiben zur Seite, lenk dagegen.
storm-over = Das Wetter beruhigt sich.
storm-rain-name = Regen und Wind
storm-snow-name = Schneefall
storm-ash-name = Ascheregen
storm-arcane-name = Arkaner Sturm
storm-line-wind = { $what } · Wind { $from } · noch { $left } s
storm-line-slippery = { $what } · alles rutschig · noch { $left } s
storm-from-left = von links
storm-from-right = von rechts
storm-from-ahead = von vorn
storm-from-behind = von hinten

## Trap themes
trap-theme-feuer = Feuer
trap-theme-frost = Frost
trap-theme-wasser = Wasser
trap-theme-arkan = Arkan
trap-theme-schatten = Schatten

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

## Traps
trap-saegependel = Sägependel
trap-saegeplattform = Sägeplattform
trap-stacheln = Stacheln
trap-feuertotem = Feuertotem
trap-broeckelplattform = Bröckelplattform
trap-schwebeplattform = Schwebeplattform
trap-gleitplattform = Gleitplattform
trap-eisflaeche = Eisfläche
trap-windstoss = Windstoß
trap-rollfass = Rollfass
trap-sprungpolster = Sprungpolster
trap-fahrplattform = Fahrplattform
trap-reitstrecke = Reitstrecke
trap-drehplattform = Drehplattform
trap-eiskristall = Eiskristall
trap-eisscholle = Eisscholle
trap-wassertotem = Wassertotem
trap-treibende-plattform = Treibende Plattform
trap-arkankristall = Arkankristall
trap-schattenkristall = Schattenkristall

## Ability slots
slot-basic = Grundangriff
slot-movement = Bewegung
slot-attack = Angriff
slot-rescue = Rettung
