# Course editor: kinds of model in the object library

## Kinds of models
lib-kind-crates = Crates & barrels
lib-kind-furniture = Furniture
lib-kind-nature = Nature
lib-kind-building = Building parts
lib-kind-bridges = Bridges & docks
lib-kind-fences = Fences & walls
lib-kind-light = Lights
lib-kind-vehicles = Vehicles
lib-kind-deco = Decoration
lib-kind-other = Other

## A model without a name
lib-object = Object
