# Title menu: top bar, mode cards, setup, lobby, pickers

## Windows and pickers
menu-close = Close
menu-picker-keys = Click to choose · Esc to close
menu-picker-pad = {"{A}"} to choose · {"{B}"} to close
