#pragma once
#include "platform/SystemError.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// File system calls used by the commands. Paths are native byte strings.
// Every failing call throws SystemError with the number the commands
// choose their message by.
namespace fs {

int ErrnoToNumber(int err);
// The operator's words for an error number ("Disk full").
std::string NumberText(int number);
[[noreturn]] void ThrowErrno(int err, const std::string& what, const std::string& path);

bool IsRegularFile(const std::string& path); // never throws
bool IsDirectory(const std::string& path);   // never throws
bool Exists(const std::string& path);        // never throws (any kind of entry)
int64_t FileLength(const std::string& path); // throws
bool FileLengthNoThrow(const std::string& path, int64_t* length);

void Copy(const std::string& from, const std::string& to);   // overwrites, via a temporary and rename
void Rename(const std::string& from, const std::string& to); // atomic; replaces an existing target
void RenameNoReplace(const std::string& from, const std::string& to); // fails with 58 when the target exists
void Remove(const std::string& path);
void MakeWritable(const std::string& path);
bool IsReadOnly(const std::string& path);

// Reads a whole file / writes a whole file atomically (through ReplaceFile).
std::vector<uint8_t> ReadAll(const std::string& path);
// tag is the work file's kind (ReplaceFile::Tags).
void WriteAtomically(const std::string& path, const void* data, size_t size, const char* tag = "tmp");

// A fresh name beside `path` that does not exist yet: path + "." + tag + digits.
std::string UniqueSibling(const std::string& path, const std::string& tag);

// Test seam: when set, runs before every call here that changes the file
// system ("write", "copy", "sync", "rename", "remove", "attributes") with the path it
// changes; a hook that throws makes that call fail before it touches a file.
using FaultHook = std::function<void(const std::string& call, const std::string& path)>;
void SetFaultHook(FaultHook hook);
// Runs the hook, for the file calls made outside this file (ReplaceFile).
void BeforeChange(const char* call, const std::string& path);

std::string DirName(const std::string& path);
std::string BaseName(const std::string& path);

} // namespace fs
