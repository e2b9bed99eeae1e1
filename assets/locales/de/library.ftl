# Course editor: kinds of model in the object library

## Kinds of models
lib-kind-crates = Kisten & Fässer
lib-kind-furniture = Möbel
lib-kind-nature = Natur
lib-kind-building = Bauteile
lib-kind-bridges = Brücken & Stege
lib-kind-fences = Zäune & Mauern
lib-kind-light = Lichter
lib-kind-vehicles = Fahrzeuge
lib-kind-deco = Dekoration
lib-kind-other = Sonstiges

## A model without a name
lib-object = Objekt
