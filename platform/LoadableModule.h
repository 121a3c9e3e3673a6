// Parts of the program kept in a shared module of their own and loaded only when needed, so
// that a start which never uses them does not pay for loading what they link.
#pragma once

#include <string>

// The folder of the running program's file ("" when it cannot be read).
std::string ProgramFolder();

// Loads the module at `path` (its own symbols first, nothing exported to later modules) and
// returns the address of `symbol`; null with `error` set when either fails. The module stays
// loaded until the process ends.
void* LoadModuleSymbol(const std::string& path, const char* symbol, std::string& error);
