# The names of the trap kinds, and of the fire traps and floating platforms of the section themes

trap-saegependel = Sägependel
trap-saegeplattform = Sägeplattform
trap-stacheln = Stacheln
trap-feuertotem = Feuertotem
trap-broeckelplattform = Bröckelplattform
trap-schwebeplattform = Schwebeplattform
trap-gleitplattform = Gleitplattform
trap-eisflaeche = Eisfläche
trap-windstoss = Windstoß
trap-rollfass = Rollfass
trap-sprungpolster = Sprungpolster
trap-fahrplattform = Fahrplattform
trap-reitstrecke = Reitstrecke
trap-drehplattform = Drehplattform
trap-eiskristall = Eiskristall
trap-eisscholle = Eisscholle
trap-wassertotem = Wassertotem
trap-treibende-plattform = Treibende Plattform
trap-arkankristall = Arkankristall
trap-schattenkristall = Schattenkristall
