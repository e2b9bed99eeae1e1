# Installation choice, loading, crash reports, updates and recovery

## Installation choice
install-not-remembered = Could not remember the folder: { $error }
install-not-wow = { $dir } is not a WoW folder. Look for the "World of Warcraft" folder (with _retail_ in it).
install-not-retail = That's { $flavor }, not WoW Retail. Choose the "World of Warcraft" folder or the _retail_ folder in it.
install-no-retail = Retail isn't installed in this WoW folder (only Classic, for example). Halvoria needs WoW Retail.
install-not-retail-open = The folder on record isn't WoW Retail (Classic, for example). Please choose the Retail folder.
install-pick-title = Choose the World of Warcraft folder
install-no-dialog = No folder dialog could be opened on this system. Write the folder as wow_dir into { $file }, then search again.
install-heading = HOW TO GET INTO THE GAME
install-intro = Halvoria shows the worlds, characters and sounds of World of Warcraft. Choose where they come from.
install-found = WoW is on this PC
install-installed = WoW is already installed
install-choose-folder = Choose the "World of Warcraft" folder (the one with _retail_ in it).
install-use = Use
install-other-folder = Other folder
install-pick-folder = Choose folder
install-free = Install WoW for free
install-free-text = Through the Battle.net app, the Starter Edition is enough (about 100 GB). Then search again here.
install-open-bnet = Open Battle.net
install-search-again = Search again
install-size-unprepared = not prepared yet
install-size = about { $gb } GB
install-without = Play without installing
install-without-text = Only the files the game needs ({ $size }), straight from Blizzard's official server. You sign in with your Battle.net account.
install-sign-in = Sign in with Battle.net
install-without-heading = PLAY WITHOUT INSTALLING
install-saved-in = Files are saved in { $dir }. If you cancel, what was downloaded stays there and the next try carries on.
install-cancel = Cancel
install-download-failed = Could not download { $what }: { $reason }
install-no-connection = no connection. Are you online? Then search again.
install-no-definitions = the archive holds none.

## Crash report
crash-label = Crash report
crash-asking-head = Halvoria crashed
crash-asking-text = The game crashed last time. Send us the report so we can find the bug. It only holds what happened in the game, no names and no folders from your PC.
crash-send = Send report
crash-skip = Don't send
crash-sending-head = Sending ...
crash-sending-text = One moment.
crash-sent-head = Thanks!
crash-sent-text = The report has arrived.
crash-failed-head = Not sent
crash-failed-text = The report didn't get through. Are you online? You can try again.
crash-retry = Try again
crash-dialog-head = Sorry, Halvoria has crashed.
crash-dialog-next = The next time you start, you can send us the crash report with one click.

## Updates and news
update-version = Version { $version }
update-edition-vavo = Vavo
update-label = Update
update-label-back = Update rolled back
update-back-text = Version { $version } would not start on this PC. You keep playing the previous version until a newer one is out.
update-understood = Got it
update-loading = Downloading version { $version }
update-percent = { $percent }%
update-label-ready = Update ready
update-ready-text = Restart to play the new version. Otherwise it's there the next time you start.
update-restart = Restart
update-later = Later
update-label-new = New version
update-available = Version { $version } is out
update-manual-text = The game can't update itself here. Download the new version from the website.
update-download = Download
update-news-label = New in this update
update-news-title = This update
update-show = Show
update-all-notes = All patch notes
update-patch-notes = Patch notes
update-on = Continue

## Play without installation
cdn-moment = One moment ...
cdn-sign-in-browser = Please sign in to Battle.net in your browser.
cdn-cancelling = Cancelling ...
cdn-preparing = Preparing the files ...
cdn-loading-as = Signed in as { $account }. Downloading the files.
cdn-loading = Downloading the files.
cdn-progress = { $done } of { $total } MB
cdn-left =
    { $n ->
        [one] about a minute left
       *[other] about { $n } minutes left
    }
cdn-not-prepared = Playing without an installation isn't ready yet.
cdn-off = Playing without an installation isn't available right now.
cdn-no-build-config = Build configuration not available (WoW patch?): { $error }

## Restart after a graphics error
recover-memory = The graphics memory was full. Halvoria has restarted with lower graphics settings.
recover-driver = The graphics driver was reset. Halvoria has restarted.

## Loading
load-tip = Tip
load-tagline = A race into the sky above Azeroth
load-fan-game = A fan game set in the world of World of Warcraft
load-opening = Loading the WoW installation ...
load-fetching = First start: downloading { $what } ... { $percent }%
load-what-listfile = the file list (wowdev listfile)
load-what-dbd = the table definitions (WoWDBDefs)
load-world = Loading the world ...
load-building = Building the track ... { $percent }%
load-filming = Filming the preview (first start only) ...
load-building-plain = Building the track ...
load-tip-edge = Run up to the edge, then jump: that way you land in the middle of the next piece.
load-tip-beams = On narrow beams, walk rather than run ({ $key }).
load-tip-kick = Your Kick ({ $key }) shoves rivals off their spot.
load-tip-fall = If you fall, the start of the section catches you again.
load-tip-hook = The grappling hook pulls you to the spot the camera aims at.
load-tip-hurdles = Jump the hurdles on wide wagons without slowing down.
load-tip-summit = Whoever stands on the summit pier first wins.
load-tip-emotes = Emotes: T dance, L laugh, B bow, J cheer.
