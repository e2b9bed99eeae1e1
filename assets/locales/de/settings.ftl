# Settings screen, key names, gamepad, streamer mode

## Settings window
set-title = Einstellungen
set-heading-audio = AUDIO
set-heading-display = ANZEIGE
set-heading-controls = STEUERUNG
set-heading-keys = TASTEN
set-heading-streamer = STREAMER (TWITCH)
set-master = Gesamtlautstärke
set-music = Musik
set-ambience = Umgebung
set-effects = Effekte
set-language = Sprache / Language
set-fullscreen = Vollbild
set-vsync = VSync
set-quality = Grafik
set-shadows = Schatten
set-view = Sichtweite
set-sensitivity = Mausempfindlichkeit
set-invert-y = Maus-Y umkehren
set-reset-keys = ALLE ZURÜCKSETZEN
set-press-key = Taste drücken ...
set-channel = Kanal
set-streamer-hint = Im Rennen stimmt der Chat mit !1 !2 !3 ab. Wer !join schreibt, läuft als Rivale mit.
set-percent = { $n } %
set-view-near = Nah
set-view-normal = Normal
set-view-far = Weit
set-quality-low = Niedrig
set-quality-medium = Mittel
set-quality-high = Hoch
set-quality-lowered = Grafik auf { $name } gesenkt, damit es flüssig läuft. Änderbar in den Einstellungen.
set-rivals-easy = Leicht
set-rivals-normal = Normal
set-rivals-hard = Schwer

## Key bindings
set-bind-forward = Vorwärts
set-bind-back = Rückwärts
set-bind-turn-left = Links drehen
set-bind-turn-right = Rechts drehen
set-bind-strafe-left = Seitwärts links
set-bind-strafe-right = Seitwärts rechts
set-bind-jump = Springen
set-bind-walk = Gehen (halten)
set-bind-descend = Sinken (im Flug)
set-bind-autorun = Automatisch laufen
set-bind-kick = Tritt
set-bind-movement = Bewegung
set-bind-attack = Angriff
set-bind-rescue = Rettung

## Key names
key-space = Leertaste
key-shift = Umschalt
key-shift-right = Umschalt rechts
key-ctrl = Strg
key-ctrl-right = Strg rechts
key-caps-lock = Feststell
key-num-lock = Num
key-arrow-up = Pfeil hoch
key-arrow-down = Pfeil runter
key-arrow-left = Pfeil links
key-arrow-right = Pfeil rechts

## Gamepad buttons
pad-menu = Menü
pad-view = Ansicht
pad-cross = Kreuz
pad-circle = Kreis
pad-square = Viereck
pad-triangle = Dreieck
pad-dpad = Steuerkreuz

## The words by which a hint for the mouse is recognised and reworded for the gamepad
pad-words-click = Klick
pad-words-change = zum Wechseln
pad-words-choose = wählt
pad-words-browse = blättert
pad-words-close = schließt

## Streamer mode
stream-turbo = Turbo für alle
stream-feather = Federleicht
stream-sheep = Rivalen werden Schafe
stream-trap-rush = Fallen im Rausch
stream-join-connecting = Verbindet mit dem Chat ...
stream-join-hint = im Chat übernimmt einen Bot
stream-join-waiting = im Chat übernimmt einen Bot · { $n } warten
stream-decided = Der Chat hat entschieden: { $effect } ({ $n } Stimmen)
stream-vote-open = Chat-Abstimmung: !1, !2 oder !3 in den Chat
stream-vote-title = CHAT STIMMT AB · { $s } s
stream-effect = CHAT: { $effect }
    noch { $s } s
stream-off = aus
stream-reading = { $channel } · liest Chat
stream-connecting = { $channel } · verbindet ...
