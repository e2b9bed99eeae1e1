# Title menu: the pickers over the menu page

## Hero
menu-pick-hero = Choose a hero
menu-kind-race = Race
menu-kind-creature = Creature
menu-hero-picker-keys = Click to choose · ‹ › to browse · Esc to close

## Ability slot
menu-pick-slot = Choose { $slot }

## Ratings card
menu-ratings = Ratings
menu-profile = Profile

