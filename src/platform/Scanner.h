#pragma once
#include <QImage>
#include <string>
#include <vector>

// Scanning through SANE. The library is started once per process on first
// use. Failures throw SystemError naming the SANE status.
namespace scanner {

struct Device {
    std::string name; // what opens it, e.g. "test:0"
    std::string vendor;
    std::string model;
    std::string type;
    std::string Label() const { return vendor + " " + model + " (" + name + ")"; }
};

struct ScanRequest {
    std::string device;
    int dpi = 0;         // 0: the device's default; otherwise the nearest it allows
    bool bilevel = true; // bilevel when the device offers it, else grey
};

struct ScanResult {
    QImage image; // Format_Mono (1 = black), Format_Grayscale8 or Format_RGB888
    int dpi = 0;
};

std::vector<Device> ListDevices();
// True when the device opens (an empty name: the first device there is).
bool CanOpen(const std::string& device);
// The device to use: the given one when it opens, else the first that does, else "".
std::string Resolve(const std::string& preferred);
ScanResult Scan(const ScanRequest& request);

} // namespace scanner
