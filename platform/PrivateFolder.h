// The user's private folder for what lives only as long as the session (the instance lock,
// the show request's socket): $XDG_RUNTIME_DIR when it is the user's own closed folder, else
// a folder of the user's, closed to everyone else, below the temporary folder.
#pragma once

#include <string>

// The folder, made when needed; "" with the reason in `problem` when there is none to use.
std::string PrivateFolder(std::string& problem);
