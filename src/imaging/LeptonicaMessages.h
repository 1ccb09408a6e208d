#pragma once
#include <string>

// Leptonica has one message handler for the whole process. Every part of the
// program that calls the library installs this same handler, so the last
// message of the calling thread is kept for whoever asks, whichever part
// installed it last.
namespace leptonica_messages {

// The handler to give leptSetStderrHandler.
void Handler(const char* message);
// The last message of this thread, cleared; empty when there was none.
std::string TakeLast();

} // namespace leptonica_messages
