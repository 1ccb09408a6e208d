#pragma once
#include "platform/ControlAbi.h"

#include <string>

// The library's class registrations in the registry store, under
// HKEY_CLASSES_ROOT: the ProgID, the class with its library, the type
// library and the property page. Each call is one atomic save of the store.
namespace ravelle {

ctl::HRESULT RegisterServer(const std::string& registryPath, const std::string& libraryPath);
// Removes exactly the keys RegisterServer writes.
ctl::HRESULT UnregisterServer(const std::string& registryPath);

} // namespace ravelle
