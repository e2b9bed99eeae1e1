# The names of the trap kinds, and of the fire traps and floating platforms of the section themes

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
