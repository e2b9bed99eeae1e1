# Race feed, aiming, heroes, traps and abilities
