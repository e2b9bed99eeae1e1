# Profile and rankings screens, leaderboards

## Settings window
set-heading-online = ONLINE
set-listed = Show me in rankings

## Title menu and setup
menu-rankings = Rankings
setup-world-list = Leaderboard
setup-world-record = World record: { $time } by { $name }{ $mine }
setup-world-mine = { " " }· you are { $place }.
setup-world-none = World record: still open
setup-world-loading = Loading world record …
setup-world-offline = World record: online only
prof-reached-section = Section { $n }
prof-reached-summit = Summit

## World leaderboards
boards-week = Weekly Tower wk { $week }

## Board card of the results screen
boards-results-head = World leaderboard
boards-results-sending = Submitting your time …
boards-results-place = Place { $n } worldwide
boards-results-outside = Not in the top 100 yet
boards-results-best = New personal online record!
boards-results-not-best = Your online best still stands.
boards-results-refused = Time not recorded
boards-results-no-answer = No answer from the server
boards-results-no-answer-sub = Your time is saved locally. Try again on your next run.
boards-results-offline = Not logged in
boards-results-offline-sub = Logged in with Battle.net, a run like this goes on the world leaderboard.
boards-results-guest = Played as a guest
boards-results-no-line = No connection to the server
boards-refused = The server did not accept the time.
boards-refused-guest = Guests are not on the leaderboards.
boards-refused-too-fast = That time is faster than the course allows.
boards-refused-error = Something went wrong on the server. Try again on your next run.
boards-refused-unrated = This course has no leaderboard.
boards-refused-banned = Your account is banned.
boards-refused-slow-down = Too many times at once. Wait a moment.

## Overview
prof-titles = Titles · { $n } of { $total }
prof-your-ranks = Your ranks
prof-col-bracket = Bracket
prof-col-rank = Rank
prof-col-offline = Offline
prof-col-online = Online
prof-season-place-all = Season place across all races: { $place } of { $total }
prof-to-next = { $n } more to { $rank }

## Screen
prof-you = Your profile
prof-head-line = · { $fame } Fame in { $bracket } · Hero: { $hero }
prof-tab-overview = Overview
prof-tab-times = Best times
prof-keys = Click picks · Q E switch tabs · Mouse wheel scrolls · Esc closes
prof-keys-pad = {"{LB}"} {"{RB}"} switch tabs · Right stick scrolls · {"{B}"} closes
prof-offline-head = Offline · against bots
prof-offline-sub = Competitive against { $rivals ->
        [one] one rival
       *[other] { $rivals } rivals
    } on this PC
prof-online-head = Online Fame
prof-online-head-season = Online Fame · { $season }
prof-online-stats = { $races ->
        [one] 1 race
       *[other] { $races } races
    } · { $wins ->
        [one] 1 win
       *[other] { $wins } wins
    } · { $quote }% won
prof-online-none = No online race in { $bracket } yet
prof-online-none-sub = Find a Competitive game with this many runners and you will show up here.
prof-online-off = Not logged in
prof-online-off-sub = Log in under Friends to earn Online Fame.
prof-season-place = Place { $place } of { $total } this season
prof-ranking-head = Ranking · { $bracket }
prof-ranking-head-season = Ranking · { $bracket } · { $season }
prof-ranking-empty = No race has been rated here this season yet.
prof-ranking-total = { $total ->
        [one] 1 player
       *[other] { $total } players
    } ranked
prof-ranking-all = Full ranking
prof-ranking-less = Top 10 only
prof-refresh = Refresh
prof-list-offline = Rankings are online
prof-list-offline-sub = Log in under Friends to see the best players.
prof-list-loading = Loading …
prof-col-place = Place
prof-col-player = Player
prof-col-fame = Fame
prof-col-races = Races
prof-col-wins = Wins
prof-col-quote = Win rate
prof-col-hero = Hero
prof-col-reached = Reached
prof-col-time = Time
prof-col-date = Date
prof-times-head = { $name } · { $n ->
        [one] 1 runner
       *[other] { $n } runners
    }
prof-times-head-season = { $name } · { $n ->
        [one] 1 runner
       *[other] { $n } runners
    } · { $season }
prof-times-empty = Nobody here yet. Be the first to the summit!
prof-times-hint = Solo runs to the summit count. The best ten leave their ghost.
prof-times-hint-endless = Higher ranks first. At the same height, the time decides.
prof-date = { $d }/{ $m }/{ $y }

## The race
race-world-ghost-tag = WORLD RECORD · { $name } { $time }
