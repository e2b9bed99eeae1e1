# The descriptions of the abilities, and the hint while aiming one at a spot

## Abilities

ability-tritt = Kick the nearest rival in front of you off the track.
ability-blinzeln = Jump forward onto the track in an instant, up to 14 m.
ability-heldenhafter-sprung = Aim with the mouse and land with a mighty leap on a piece of the track up to 25 m away.
ability-luftsprung = A second jump, in mid-air.
ability-spurt = Run much faster for 4 seconds.
ability-gewitter = A wave of thunder throws every rival within 10 m away.
ability-taifun = A typhoon throws back every rival in a cone in front of you, up to 15 m.
ability-todesgriff = Pulls the nearest rival in front of you to you.
ability-sprung-des-glaubens = Snatches a rival from up to 22 m away to your side.
ability-frostnova = Freezes every rival within 9 m in place for 2.5 seconds.
ability-feuerball = A fireball flies at your rival and throws it away.
ability-frostblitz = A frostbolt knocks your rival back and slows it to half speed for 4 seconds.
ability-verwandlung = Turns a rival into a helpless sheep for 3 seconds. A hit breaks the spell.
ability-fussfeger = Stuns every rival within 6 m for 3 seconds.
ability-raketensprung = Rocket power shoots you forward and up.
ability-rueckzug = A leap backwards, away from danger.
ability-greifhaken = Aim with the mouse at a piece of the track up to 25 m away and get pulled there.
ability-levitieren = Float very slowly to the ground for 6 seconds.
ability-gleiten = Glide on demon wings for 4 seconds.
ability-rueckruf = Summons a demonic circle. Used again, it takes you back to it; with Shift you place a new one.

## Aiming a spot

race-aim-go = Left click: go  ·  { $key }: cancel
race-aim-spot = Target: a piece of the track in reach  ·  { $key }: cancel
