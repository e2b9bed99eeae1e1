# The server's notices and refusals, by code

## Remaining time

time-forever = dauerhaft
time-minutes = { $n ->
    [one] noch eine Minute
   *[other] noch { $n } Minuten
}
time-hours = { $n ->
    [one] noch eine Stunde
   *[other] noch { $n } Stunden
}
time-days = { $n ->
    [one] noch einen Tag
   *[other] noch { $n } Tage
}
