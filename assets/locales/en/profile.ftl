# Profile: the quests card, the profile and rankings screen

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
profile-no-titles = None yet. Titles are earned only by playing.
profile-next = Up next
prof-titles = Titles · { $n } of { $total }
prof-your-ranks = Your ranks
prof-col-bracket = Bracket
prof-col-rank = Rank
prof-col-offline = Offline
prof-col-online = Online
prof-season-place-all = Season place across all races: { $place } of { $total }
menu-the-ranks = The ranks
menu-rank-start = Start
menu-rank-from = from { $fame }
menu-fame = { $fame } Fame
menu-top-rank = Highest rank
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
