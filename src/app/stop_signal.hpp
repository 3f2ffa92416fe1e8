// SIGINT and SIGTERM ask a run to stop. The handler only sets a flag; every frame loop (headless,
// windowed, and the scenario runner's) reads it once a frame and ends the run there, so the
// settings store, the devices and the tracker close as on any other quit.
#pragma once

namespace brindle {

// Installs the handlers. Called before any SDL subsystem starts: SDL puts in its own handlers,
// which turn the signals into quit events, only where the default is still in place.
void installStopSignalHandlers();

// Whether SIGINT or SIGTERM has arrived since the handlers were installed.
bool stopSignalled();

}  // namespace brindle
