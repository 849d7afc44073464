# The folders of src/, lowest first. A folder may include only itself and those before it.
set(COURSELOOM_LEVELS
    platform core storage lang graphics toolkit text buttons components media
    engine displayedit mapwin sysfuncs dialogs shell)
