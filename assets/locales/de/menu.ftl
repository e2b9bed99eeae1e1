# Title menu: top bar, mode cards, setup, lobby, pickers
