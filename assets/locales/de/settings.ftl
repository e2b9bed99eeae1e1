# Settings screen, key names, gamepad, streamer mode
