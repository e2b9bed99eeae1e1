# Connection notices, friends and groups, group races, lobby chat
