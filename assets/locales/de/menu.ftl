# Title menu: top bar, mode cards, setup, lobby, pickers

## Windows and pickers
menu-close = Schließen
menu-picker-keys = Klick wählt · Esc schließt
menu-picker-pad = {"{A}"} wählt · {"{B}"} schließt
