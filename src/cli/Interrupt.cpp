#include "cli/Interrupt.h"

#include <atomic>
#include <csignal>

namespace Interrupt {

namespace {
std::atomic<bool> requested{false};

void OnSignal(int) {
    requested.store(true);
}
} // namespace

void Install() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Restarted: a read or write under way is not cut short by the signal.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Requested() {
    return requested.load();
}

void Request() {
    requested.store(true);
}

} // namespace Interrupt
