# Settings screen, key names, gamepad, streamer mode

## Settings window
set-title = Settings
set-heading-audio = AUDIO
set-heading-display = DISPLAY
set-heading-controls = CONTROLS
set-heading-keys = KEYS
set-heading-streamer = STREAMER (TWITCH)
set-master = Master volume
set-music = Music
set-ambience = Ambience
set-effects = Effects
set-language = Sprache / Language
set-fullscreen = Full screen
set-vsync = VSync
set-quality = Graphics
set-shadows = Shadows
set-view = View distance
set-sensitivity = Mouse sensitivity
set-invert-y = Invert mouse Y
set-reset-keys = RESET ALL
set-press-key = Press a key ...
set-channel = Channel
set-streamer-hint = In a race the chat votes with !1 !2 !3. Anyone who types !join runs as a rival.
set-percent = { $n }%
set-view-near = Near
set-view-normal = Normal
set-view-far = Far
set-quality-low = Low
set-quality-medium = Medium
set-quality-high = High
set-quality-lowered = Graphics lowered to { $name } so the game runs smoothly. You can change this in the settings.
set-rivals-easy = Easy
set-rivals-normal = Normal
set-rivals-hard = Hard

## Key bindings
set-bind-forward = Forward
set-bind-back = Backward
set-bind-turn-left = Turn left
set-bind-turn-right = Turn right
set-bind-strafe-left = Strafe left
set-bind-strafe-right = Strafe right
set-bind-jump = Jump
set-bind-walk = Walk (hold)
set-bind-descend = Descend (flying)
set-bind-autorun = Autorun
set-bind-kick = Kick
set-bind-movement = Movement
set-bind-attack = Attack
set-bind-rescue = Recovery

## Key names
key-space = Space
key-shift = Shift
key-shift-right = Right Shift
key-ctrl = Ctrl
key-ctrl-right = Right Ctrl
key-caps-lock = Caps Lock
key-num-lock = Num Lock
key-arrow-up = Up Arrow
key-arrow-down = Down Arrow
key-arrow-left = Left Arrow
key-arrow-right = Right Arrow

## Gamepad buttons
pad-menu = Menu
pad-view = View
pad-cross = Cross
pad-circle = Circle
pad-square = Square
pad-triangle = Triangle
pad-dpad = D-pad

## The words by which a hint for the mouse is recognised and reworded for the gamepad
pad-words-click = Click
pad-words-change = to change
pad-words-choose = to choose
pad-words-browse = to browse
pad-words-close = to close

## Streamer mode
stream-turbo = Turbo for everyone
stream-feather = Featherweight
stream-sheep = Rivals turn into sheep
stream-trap-rush = Traps in a frenzy
stream-join-connecting = Connecting to the chat ...
stream-join-hint = in the chat takes a bot's place
stream-join-waiting = in the chat takes a bot's place · { $n } waiting
stream-decided = { $n ->
    [one] The chat has decided: { $effect } (1 vote)
    *[other] The chat has decided: { $effect } ({ $n } votes)
    }
stream-vote-open = Chat vote: type !1, !2 or !3 in the chat
stream-vote-title = CHAT VOTE · { $s } s
stream-effect = CHAT: { $effect }
    { $s } s left
stream-off = off
stream-reading = { $channel } · reading chat
stream-connecting = { $channel } · connecting ...
