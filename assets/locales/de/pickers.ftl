# Titelmenü: die Auswahlfenster über der Menüseite

## Held
menu-pick-hero = Held wählen
menu-kind-race = Volk
menu-kind-creature = Kreatur
menu-hero-picker-keys = Klick wählt · ‹ › blättert · Esc schließt

## Fähigkeitsplatz
menu-pick-slot = { $slot } wählen

## Wertungskarte
menu-ratings = Wertungen
menu-profile = Profil

