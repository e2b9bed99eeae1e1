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

## Abilities
ability-tritt = Kick the nearest rival in front of you off the track.
ability-blinzeln = Jump forward onto the track in an instant, up to 14 m.
ability-heldenhafter-sprung = Aim with the mouse and land with a mighty leap on a piece of the track up to 25 m away.
ability-luftsprung = A second jump, in mid-air.
ability-spurt = Run much faster for 4 seconds.
ability-gewitter = A wave of thunder throws every rival within 10 m away.
ability-taifun = A typhoon throws back every rival in a cone in front of you, up to 15 m.
ability-todesgriff = Pulls the nearest rival in front of you to you.
ability-sprung-des-glaubens = Snatches a rival from up to 22 m away to your side.
ability-frostnova = Freezes every rival within 9 m in place for 2.5 seconds.
ability-feuerball = A fireball flies at your rival and throws it away.
ability-frostblitz = A frostbolt knocks your rival back and slows it to half speed for 4 seconds.
ability-verwandlung = Turns a rival into a helpless sheep for 3 seconds. A hit breaks the spell.
ability-fussfeger = Stuns every rival within 6 m for 3 seconds.
ability-raketensprung = Rocket power shoots you forward and up.
ability-rueckzug = A leap backwards, away from danger.
ability-greifhaken = Aim with the mouse at a piece of the track up to 25 m away and get pulled there.
ability-levitieren = Float very slowly to the ground for 6 seconds.
ability-gleiten = Glide on demon wings for 4 seconds.
ability-rueckruf = Summons a demonic circle. Used again, it takes you back to it; with Shift you place a new one.

## Aiming a spot
race-aim-go = Left click: go  ·  { $key }: cancel
race-aim-spot = Target: a piece of the track in reach  ·  { $key }: cancel

## Traps
trap-saegependel = Swinging saw
trap-saegeplattform = Saw platform
trap-stacheln = Spikes
trap-feuertotem = Fire totem
trap-broeckelplattform = Crumbling platform
trap-schwebeplattform = Floating platform
trap-gleitplattform = Sliding platform
trap-eisflaeche = Ice
trap-windstoss = Gust of wind
trap-rollfass = Rolling barrel
trap-sprungpolster = Jump pad
trap-fahrplattform = Ride
trap-reitstrecke = Riding stretch
trap-drehplattform = Spinning platform
trap-eiskristall = Ice crystal
trap-eisscholle = Ice floe
trap-wassertotem = Water totem
trap-treibende-plattform = Drifting platform
trap-arkankristall = Arcane crystal
trap-schattenkristall = Shadow crystal

## Ability slots
slot-basic = Basic attack
slot-movement = Movement
slot-attack = Attack
slot-rescue = Recovery
