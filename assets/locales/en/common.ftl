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

## Ranks and brackets
rank-wanderer = Wanderer
rank-kletterer = Climber
rank-bergsteiger = Mountaineer
rank-gratlaeufer = Ridge Runner
rank-gipfeljaeger = Peak Hunter
rank-himmelsstuermer = Sky Stormer
rank-legende = Legend
bracket-duel = 1v1
bracket-n = { $n }-way
