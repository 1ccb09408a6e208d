#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Seeds for the image fuzzers: small pictures of every format and depth the
// station reads, written into the corpus folder named on the command line
// when it is empty, so a run starts from real headers and not from nothing.
namespace fuzzseeds {

std::vector<std::vector<uint8_t>> Pictures(bool jpegOnly);
// Writes the seeds into the first non-option argument when that folder is empty.
void PlantSeeds(int argc, char** argv, bool jpegOnly);
// A file in a scratch folder of this process (for every fuzz target).
std::string Scratch(const std::string& name);

} // namespace fuzzseeds
