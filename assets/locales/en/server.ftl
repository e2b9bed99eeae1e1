# The server's notices and refusals, by code

## Remaining time

time-forever = permanently
time-minutes = { $n ->
    [one] for another minute
   *[other] for another { $n } minutes
}
time-hours = { $n ->
    [one] for another hour
   *[other] for another { $n } hours
}
time-days = { $n ->
    [one] for another day
   *[other] for another { $n } days
}
