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
setup-own-title = Deine Strecken
setup-own-blurb = Deine Strecken aus dem Editor, allein oder gegen Gegner. Nicht gewertet.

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

## Ranks
rank-wanderer = Wanderer
rank-kletterer = Kletterer
rank-bergsteiger = Bergsteiger
rank-gratlaeufer = Gratläufer
rank-gipfeljaeger = Gipfeljäger
rank-himmelsstuermer = Himmelsstürmer
rank-legende = Legende

## Profile titles, and how they are earned
title-felsenfalke = Felsenfalke
title-unbeirrbar = Unbeirrbar
title-blitzaufstieg = Blitzaufstieg
title-raufbold = Raufbold
title-champion = Champion
title-wochenbezwinger = Wochenbezwinger
title-unermuedlich = Unermüdlich
title-legende = Legende
title-how-felsenfalke = Den Gipfel erreichen
title-how-unbeirrbar = Den Gipfel ohne Sturz erreichen
title-how-blitzaufstieg = Den Gipfel in unter 3 Minuten erreichen
title-how-raufbold = 50 Rivalen in die Tiefe stoßen
title-how-champion = 10 Wettkämpfe gewinnen
title-how-wochenbezwinger = Einen Wochenturm bezwingen
title-how-unermuedlich = Den Endlos-Turm bezwingen
title-how-legende = Den Rang Legende erreichen

## Daily and weekly tasks
task-races-3 = Bestreite 3 Rennen
task-summits-2 = Erreiche 2-mal den Gipfel
task-kicks-3 = Stoße 3 Rivalen in die Tiefe
task-podium-1 = Lande einmal auf dem Podest
task-height-40 = Klettere in einem Rennen 40 m hoch
task-clean-1 = Erreiche den Gipfel ohne Sturz
task-wins-5 = Gewinne 5 Wettkämpfe
task-summits-10 = Erreiche 10-mal den Gipfel
task-weekly-1 = Bezwinge den Wochenturm
task-kicks-30 = Stoße 30 Rivalen in die Tiefe
task-races-15 = Bestreite 15 Rennen
task-endless-10 = Erreiche Abschnitt 10 im Endlos-Turm

## Rated brackets
bracket-duel = 1 gegen 1
bracket-n = { $n }er
