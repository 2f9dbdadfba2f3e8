// PenolithProgram: the program's start-up and run, shared by main and by
// whatever else must start the program exactly as main does.
//
// PenolithProgram_Start, after kit::Application_Initialize: launches the
// shell over `files` (the documents to open instead of a new one, absolute
// paths) and makes SIGTERM and SIGINT end the run from the event loop, as
// the Quit item does. Answers false when the shell could not be made.
// PenolithProgram_Run runs the event loop until the run ends, then shuts the
// shell down; answers the run's exit status. Main thread only.
#pragma once

#include <string>
#include <vector>

bool PenolithProgram_Start(std::vector<std::string> files);
int PenolithProgram_Run();
