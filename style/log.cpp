/*
 * Sends library messages to the hook when one is set, otherwise prints them to standard output.
 */
#include "style/log.hpp"

#include <iostream>

namespace Plexil {

LogHook log_hook = nullptr;

void log_message(const std::string& message) {
    if (log_hook != nullptr) {
        log_hook(message);
        return;
    }
    std::cout << "plexil." << message << '\n';
    std::cout.flush();
}

}  // namespace Plexil
