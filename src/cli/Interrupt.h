#pragma once

// Ctrl+C and SIGTERM (what a scheduler sends to end a job) ask the running
// job to stop: no new record starts, the running ones finish and are stored.
namespace Interrupt {

// Installs the handlers; from then on a signal only sets the flag.
void Install();
bool Requested();
// For tests: as if the signal had come.
void Request();

} // namespace Interrupt
