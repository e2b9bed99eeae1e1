# Race feed, aiming, heroes, traps and abilities

## Heroes

hero-zwerg = Dwarf
hero-gnomin = Gnome
hero-goblin = Goblin
hero-blutelfe = Blood Elf
hero-tauren = Tauren
hero-orcin = Orc
hero-mensch = Human
hero-nachtelfe = Night Elf
hero-untoter = Undead
hero-troll = Troll
hero-draenei = Draenei
hero-worgen = Worgen
hero-pandaren = Pandaren
hero-nachtgeborene = Nightborne
hero-hochbergtauren = Highmountain Tauren
hero-leerenelfe = Void Elf
hero-lichtgeschmiedeter = Lightforged Draenei
hero-zandalari = Zandalari Troll
hero-kul-tiraner = Kul Tiran
hero-dunkeleisenzwergin = Dark Iron Dwarf
hero-vulpera = Vulpera
hero-mag-har = Mag'har Orc
hero-mechagnom = Mechagnome
hero-irdener = Earthen
hero-murloc = Murloc
hero-oger = Ogre
hero-kobold = Kobold
hero-furbolg = Furbolg
hero-stacheleber = Quilboar

## The race

race-you = You
race-fell = You fell.
race-pushed-you = { $by } knocked you off!
race-you-pushed = You knocked { $name } off!
race-pushed = { $by } knocked { $name } off.
race-you-summit = You reached the summit! Place { $place }.
race-summit = { $name } reached the summit. Place { $place }.
race-split = Section { $section } · { $name } · { $time }{ $delta }
race-one-minute = One minute left!
race-time-up = Time is up!
race-shortcut = Shortcuts don't count. Back onto the course!
race-ghost-tag = GHOST { $time }
race-world-ghost-tag = WORLD RECORD · { $name } { $time }

## Storms

storm-rain-coming = Rain is coming. The wind will pick up.
storm-rain-here = Rain and wind! Jumps drift sideways, steer against it.
storm-snow-coming = Snow is coming. Everything will get slippery.
storm-snow-here = Snowfall! Every floor is slippery now.
storm-ash-coming = A rain of ash is coming. The wind will pick up.
storm-ash-here = Ash and wind! Jumps drift sideways, steer against it.
storm-arcane-coming = An arcane storm is coming.
storm-arcane-here = Arcane storm! Jumps drift sideways, steer against it.
storm-over = The weather calms down.
storm-rain-name = Rain and wind
storm-snow-name = Snowfall
storm-ash-name = Rain of ash
storm-arcane-name = Arcane storm
storm-line-wind = { $what } · wind { $from } · { $left } s left
storm-line-slippery = { $what } · everything slippery · { $left } s left
storm-from-left = from the left
storm-from-right = from the right
storm-from-ahead = from ahead
storm-from-behind = from behind

## Trap themes
trap-theme-feuer = Fire
trap-theme-frost = Frost
trap-theme-wasser = Water
trap-theme-arkan = Arcane
trap-theme-schatten = Shadow
