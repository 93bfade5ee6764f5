#pragma once

#include <string>

namespace Plexil {

// Receives every console line of the library instead of standard output. The
// text arrives without the "plexil." prefix.
using LogHook = void (*)(const std::string& message);

// Empty unless an embedding program sets it.
extern LogHook log_hook;

// The library's one console sink: the hook when set, otherwise standard output
// with "plexil." before the text and a line end, flushed. Callers start the text
// with their category word ("engine: ", "lexer: ", "parser: ").
void log_message(const std::string& message);

}  // namespace Plexil
