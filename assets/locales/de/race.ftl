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
race-world-ghost-tag = WELTREKORD · { $name } { $time }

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
