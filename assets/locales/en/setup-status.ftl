# Setup page: the live lines under the start button and on the race card

setup-status-building = Building the track ...
setup-status-ready = { $set } of { $all } ready
setup-status-ready-member = { $set } of { $all } ready · the leader starts
setup-status-pick-first = Choose a track first.
own-status-none = Build a track first, or get one from the community.
own-none-picked = No track chosen
setup-none-yet = none yet
setup-place-tower = Week { $week } · { $site }
setup-place-own = { $name } (your own, not rated)
setup-best-line = { $mode } · { $place }
rule-start-bottom = At the bottom
