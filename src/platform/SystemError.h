#pragma once
#include <stdexcept>
#include <string>

// An error as the commands see it: a number they choose their message by,
// a description for the operator and the routine or component it came from.
struct SystemError : std::runtime_error {
    int number;
    std::string source;
    SystemError(int number, const std::string& description, std::string source = "Vantrel")
        : std::runtime_error(description), number(number), source(std::move(source)) {}
    std::string description() const { return what(); }
};

namespace ErrorNumber {
constexpr int FileNotFound = 53;
constexpr int DeviceIO = 57;
constexpr int FileAlreadyExists = 58;
constexpr int DiskFull = 61;
constexpr int PermissionDenied = 70;
constexpr int RenameAcrossDevices = 74;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int InvalidPicture = 4453;
} // namespace ErrorNumber
