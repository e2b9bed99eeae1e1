# Race display, pause, results, profile panel, tutorial, title art
