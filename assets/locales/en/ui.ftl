# Race display, pause, results, profile panel, tutorial, title art

## Race display
hud-place = PLACE
hud-summit = SUMMIT
hud-mode-pause = Pause
hud-dpad = D-pad
hud-emotes = Emotes
hud-paused = PAUSED
hud-resume = Resume
hud-settings = Settings
hud-give-up = Give up
hud-main-menu = Main menu
hud-back-to-editor = Back to the editor
hud-time-left = { $s } s left, then height decides
hud-summit-reached-keys = Summit reached!  Tab: Watch  ·  Enter: Results
hud-summit-reached-pad = Summit reached!  { $watch }: Watch  ·  { $results }: Results
hud-section = SECTION { $n } · { $name }
hud-start = Start
hud-height = { $now } of { $total } m  (best { $best } m)
hud-go = GO!

## Results
results-summit = SUMMIT!
results-summit-sub = Alone against the clock, and you made it.
results-win = VICTORY!
results-win-sub = First to the summit.
results-place = { $n }{ NUMBER($n, type: "ordinal") ->
    [one] ST
    [two] ND
    [few] RD
   *[other] TH
} PLACE
results-of-runners = of { $n } runners
results-time-up = TIME'S UP
results-time-up-sub = Height counts. Keep at it.
results-gave-up = GAVE UP
results-gave-up-sub = Next time, all the way to the top.
results-time = Time
results-height = Height
results-falls = Falls
results-kicks = Knocked off
results-pure = Pure race: not rated
results-pure-sub = Without attacks only the climb counts: your own best time, no Fame.
results-own = Your track: not rated
results-own-sub = "{ $name }" · no Fame, no titles or quests · your own best time
results-fame = { $n } Fame
results-fame-change = { $change } Fame
results-again = Race again
results-new-rank-head = NEW RANK
results-top-rank = Highest rank reached
results-to-next = { $n } more to { $rank }
results-news-rank = New rank: { $rank }
results-news-best = New best time
results-news-title = New title: { $title }
results-news-quest = Quest done: { $quest }  ·  +{ $honor } Honor
results-online-rating = Online rating
results-not-counted = This round doesn't count: the results didn't match up.

## First race
tut-first-race = First race
tut-walk = Walk with { $forward } and { $back }, turn with { $left } and { $right }. Hold the right mouse button to look around.
tut-walk-pad = Walk with the left stick, look around with the right one.
tut-jump = Jump with { $key }. Run right to the edge, then jump: that way you land in the middle of the next piece.
tut-waypoint = The diamond shows where you land next.
tut-kick = { $key } is your Kick: it shoves rivals off their spot.
tut-abilities = { $movement } · { $attack } · { $rescue }: Movement, Attack, Recovery. Click a rival and your attacks go to them. You aim Grappling Hook and Heroic Leap with the mouse.
tut-abilities-pad = { $movement } · { $attack } · { $rescue }: Movement, Attack, Recovery. Attacks go to the rival in front of you. Grappling Hook and Heroic Leap aim where the camera looks.
tut-end = Whoever reaches the top first wins. A fall only costs time: you land at the start of your section. Good luck up there!

## Title art
show-how-it-works = HOW IT WORKS  ·  { $mode }
show-caption-wettkampf = Six at the start, fireballs, sheep, Death Grips. Whoever reaches the top first wins.
show-caption-endlos = Twenty sections through four worlds. Every section gives you a split time.
show-caption-solo = You against the ghost of your best time.
show-caption-wochenturm = A new tower every week, in a different place.
show-you-time = YOU  { $time }
show-ghost-time = GHOST  { $time }
show-week = WEEK { $week }
show-week-now = WEEK { $week } · NOW
show-week-soon = WEEK { $week } · SOON

## Quests card
profile-quests = Quests
profile-honor = { $n } Honor
profile-daily = Daily
profile-weekly = Weekly
profile-left-days = { $d } d { $h } h left
profile-left-hours = { $h } h { $m } min left
profile-progress = { $progress }/{ $target }  ·  +{ $honor } Honor
profile-done = done

## Overview
profile-records = Records
profile-races = Races
profile-wins = Wins
profile-podiums = Podiums
profile-summits = Summits
profile-best-height = Highest climb
profile-kicks = Knocked off
profile-titles = Titles
profile-no-titles = None yet. Titles are earned only by playing.
profile-next = Up next
