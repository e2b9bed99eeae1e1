# Course editor: building messages, tray, jump checks, community tracks
