// Lets the headless runner's `dump` command write the game state. The handler is set
// during static initialisation, because main() reads the script before start-up runs;
// the front end's StartUpLoading and ExitHandler (frontend/frontend.h) are the ones
// the configuration step registers.
#include "app/app.h"
#include "scene/state_dump.h"

namespace {

const bool dumpHandlerSet = (ScriptSetDumpHandler(GameStateDump), true);

}  // namespace
