# Language name, modes, sites, sections, ranks, titles and tasks

## Language and switches
lang-name = English
on = On
off = Off

## Modes
mode-wettkampf = Competitive
mode-endlos = Endless
mode-solo = Solo
mode-wochenturm = Weekly Tower
mode-wettkampf-blurb = Against one to five rivals, rated by the number of runners. Every section catches you.
mode-endlos-blurb = One tower through four worlds, 20 sections high. Split times, no time limit.
mode-solo-blurb = Alone against the clock and the ghost of your best time.
mode-wochenturm-blurb = A new tower every week. Your own best time, with rivals.
setup-own-title = Your tracks
setup-own-blurb = Your tracks from the editor, alone or against rivals. Not rated.

## Sites
site-fennhalde = Fenn Heights
site-kristallsee = Crystal Lake
site-sulfuronspitze = Sulfuron Spire
site-dirazud = Dirazud
site-verheerte-kueste = Ravaged Coast
site-himmelsleiter = Sky Ladder

## Sections
section-gipfel = Summit
section-frostgrat = Frost Ridge
section-eisbruch = Icefall
section-sturmstiege = Storm Stair
section-donnerkante = Thunder Edge
section-himmelspfad = Sky Path
section-marktplatz = Market Square
section-lagerhaus = Warehouse
section-stege = Jetties
section-kornspeicher = Granary
section-glutufer = Ember Shore
section-aschepfad = Ash Path
section-schlackenstiege = Slag Stair
section-flammenkranz = Ring of Flame
section-feuerkrone = Crown of Fire
section-leystrom = Ley Stream
section-runenstege = Rune Walks
section-manaschleier = Mana Veil
section-sternenbruecke = Star Bridge
section-violette-krone = Violet Crown
section-teufelsbrandung = Fel Surf
section-legionsstege = Legion Walks
section-schattenriff = Shadow Reef
section-daemonentreppe = Demon Stair
section-grabmalskrone = Crown of the Tomb
section-seeufer = Lakeshore
section-bootssteg = Boat Landing
section-schilfguertel = Reed Belt
section-gischtstufen = Spray Steps
section-wolkenbruch = Cloudburst
section-glutstufen = Ember Steps
section-aschewind = Ash Wind
section-funkenflug = Flying Sparks
section-schlackensteg = Slag Walk
section-flammenkrone = Crown of Flame
section-raureif = Hoarfrost
section-frostkante = Frost Edge
section-eisnadeln = Ice Needles
section-schneesturm = Blizzard
section-gletscherhorn = Glacier Horn
section-sternenstaub = Stardust
section-manafluss = Mana Flow
section-leylinie = Ley Line
section-runenkreis = Rune Circle
section-himmelstor = Sky Gate

## Ranks
rank-wanderer = Wanderer
rank-kletterer = Climber
rank-bergsteiger = Mountaineer
rank-gratlaeufer = Ridge Runner
rank-gipfeljaeger = Peak Hunter
rank-himmelsstuermer = Sky Stormer
rank-legende = Legend

## Profile titles, and how they are earned
title-felsenfalke = Halvorian
title-unbeirrbar = Unshaken
title-blitzaufstieg = Lightning Ascent
title-raufbold = Brawler
title-champion = Champion
title-wochenbezwinger = Weekly Conqueror
title-unermuedlich = Tireless
title-legende = Legend
title-how-felsenfalke = Reach the summit
title-how-unbeirrbar = Reach the summit without a fall
title-how-blitzaufstieg = Reach the summit in under 3 minutes
title-how-raufbold = Knock 50 rivals off the tower
title-how-champion = Win 10 Competitive races
title-how-wochenbezwinger = Conquer a Weekly Tower
title-how-unermuedlich = Conquer the Endless tower
title-how-legende = Reach the rank of Legend

## Daily and weekly tasks
task-races-3 = Run 3 races
task-summits-2 = Reach the summit 2 times
task-kicks-3 = Knock 3 rivals off the tower
task-podium-1 = Finish on the podium once
task-height-40 = Climb 40 m in one race
task-clean-1 = Reach the summit without a fall
task-wins-5 = Win 5 Competitive races
task-summits-10 = Reach the summit 10 times
task-weekly-1 = Conquer the Weekly Tower
task-kicks-30 = Knock 30 rivals off the tower
task-races-15 = Run 15 races
task-endless-10 = Reach section 10 of the Endless tower

## Rated brackets
bracket-duel = 1v1
bracket-n = { $n }-way
