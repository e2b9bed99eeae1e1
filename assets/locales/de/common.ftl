# Language name, modes, sites, sections, ranks, titles and tasks

## Language and switches
lang-name = Deutsch
on = An
off = Aus

## Modes
mode-wettkampf = Wettkampf
mode-endlos = Endlos
mode-solo = Solo
mode-wochenturm = Wochenturm
mode-wettkampf-blurb = Gegen einen bis fünf Rivalen, gewertet nach der Zahl der Läufer. Jeder Abschnitt fängt dich auf.
mode-endlos-blurb = Ein Turm durch vier Welten, 20 Abschnitte hoch. Zwischenzeiten, kein Zeitlimit.
mode-solo-blurb = Allein gegen die Uhr und den Geist deiner Bestzeit.
mode-wochenturm-blurb = Jede Woche ein neuer Turm. Eigene Bestzeit, mit Rivalen.

## Sites
site-fennhalde = Fennhalde
site-kristallsee = Kristallsee
site-sulfuronspitze = Sulfuronspitze
site-dirazud = Dirazud
site-verheerte-kueste = Verheerte Küste
site-himmelsleiter = Himmelsleiter

## Sections
section-gipfel = Gipfel
section-frostgrat = Frostgrat
section-eisbruch = Eisbruch
section-sturmstiege = Sturmstiege
section-donnerkante = Donnerkante
section-himmelspfad = Himmelspfad
section-marktplatz = Marktplatz
section-lagerhaus = Lagerhaus
section-stege = Stege
section-kornspeicher = Kornspeicher
section-glutufer = Glutufer
section-aschepfad = Aschepfad
section-schlackenstiege = Schlackenstiege
section-flammenkranz = Flammenkranz
section-feuerkrone = Feuerkrone
section-leystrom = Leystrom
section-runenstege = Runenstege
section-manaschleier = Manaschleier
section-sternenbruecke = Sternenbrücke
section-violette-krone = Violette Krone
section-teufelsbrandung = Teufelsbrandung
section-legionsstege = Legionsstege
section-schattenriff = Schattenriff
section-daemonentreppe = Dämonentreppe
section-grabmalskrone = Grabmalskrone
section-seeufer = Seeufer
section-bootssteg = Bootssteg
section-schilfguertel = Schilfgürtel
section-gischtstufen = Gischtstufen
section-wolkenbruch = Wolkenbruch
section-glutstufen = Glutstufen
section-aschewind = Aschewind
section-funkenflug = Funkenflug
section-schlackensteg = Schlackensteg
section-flammenkrone = Flammenkrone
section-raureif = Raureif
section-frostkante = Frostkante
section-eisnadeln = Eisnadeln
section-schneesturm = Schneesturm
section-gletscherhorn = Gletscherhorn
section-sternenstaub = Sternenstaub
section-manafluss = Manafluss
section-leylinie = Leylinie
section-runenkreis = Runenkreis
section-himmelstor = Himmelstor

## Ranks and brackets
rank-wanderer = Wanderer
rank-kletterer = Kletterer
rank-bergsteiger = Bergsteiger
rank-gratlaeufer = Gratläufer
rank-gipfeljaeger = Gipfeljäger
rank-himmelsstuermer = Himmelsstürmer
rank-legende = Legende
bracket-duel = 1 gegen 1
bracket-n = { $n }er
