/*
 * Finds the full program in the folder of the running executable and replaces this process with
 * it, returning a path and an error number when that fails.
 */
#include "cli/FullProgram.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

std::string FullProgramPath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return (self.parent_path() / VANTREL_FULL_PROGRAM).string();
}

ExecFailure ExecFullProgram(char** argv) {
    const std::string path = FullProgramPath();
    // Without a known folder the bare name is reported with ENOENT, which the front turns into
    // exit code 127.
    if (path.empty())
        return {VANTREL_FULL_PROGRAM, ENOENT};
    execv(path.c_str(), argv);
    return {path, errno};
}
