#pragma once
#include <string>

// The full vantrel-batch, with every subcommand, installed beside the small
// front that runs `clean` itself.
struct ExecFailure {
    std::string path; // what was tried
    int error;        // errno of the failed start
};

// The full program's path: the folder of the running executable as the
// kernel names it, never the PATH or the current folder, so a stray copy
// elsewhere is never started instead.
std::string FullProgramPath();

// Replaces this process with the full program on the same argv (argv[0]
// included): arguments, environment, open files, signals and the exit status
// belong to the full program from then on. Returns only when it could not be
// started.
ExecFailure ExecFullProgram(char** argv);
