# Course editor: interface, opening, saving, testing, share codes
