// What a second start sends the running instance: "show", and after a space the activation
// token the second start was launched with, if it had one. The token comes from outside (a
// launcher, or whoever started the second process) and is passed on to the display server:
// only a short run of printable ASCII is taken.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

inline constexpr std::size_t kLongestActivationToken = 256;
// The longest request a valid token makes: what the receiver reads at most.
inline constexpr std::size_t kLongestShowRequest = 5 + kLongestActivationToken;

bool IsUsableActivationToken(const std::string& token);

// The request to send; a token that is not usable is left out.
std::string ShowRequestText(const std::string& token);

// The token of a received request ("" when it has none, or none that is usable); nothing when
// what was received is not a show request.
std::optional<std::string> TokenOfShowRequest(const std::string& received);

// The token this process was launched with: XDG_ACTIVATION_TOKEN, else DESKTOP_STARTUP_ID;
// "" without one.
std::string LaunchActivationToken();
// Removes both from this process's environment, once the token has been passed on.
void ForgetLaunchActivationToken();
