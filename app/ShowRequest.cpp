/*
 * Writes and reads the request text, "show" with an optional token after one space, and fetches
 * that token from the environment. Both directions use the same token test.
 */
#include "app/ShowRequest.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr char kVerb[] = "show";
constexpr std::size_t kVerbLength = sizeof kVerb - 1;

}  // namespace

// Printable ASCII without the space, so a token cannot contain the separator or a line break.
bool IsUsableActivationToken(const std::string& token)
{
    return !token.empty() && token.size() <= kLongestActivationToken &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c <= '~'; });
}

std::string ShowRequestText(const std::string& token)
{
    return IsUsableActivationToken(token) ? std::string(kVerb) + " " + token : std::string(kVerb);
}

// "show" gives an empty token, "show abc" gives "abc", and "shown" gives nothing.
std::optional<std::string> TokenOfShowRequest(const std::string& received)
{
    if (received.compare(0, kVerbLength, kVerb) != 0 || received.size() < kVerbLength)
        return std::nullopt;
    if (received.size() == kVerbLength)
        return std::string();
    if (received[kVerbLength] != ' ')
        return std::nullopt;
    const std::string token = received.substr(kVerbLength + 1);
    // An unusable token is dropped but the request still counts, so the window is shown without
    // it.
    return IsUsableActivationToken(token) ? token : std::string();
}

std::string LaunchActivationToken()
{
    // The first variable that is set and not empty wins.
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return std::string();
}

void ForgetLaunchActivationToken()
{
    unsetenv("XDG_ACTIVATION_TOKEN");
    unsetenv("DESKTOP_STARTUP_ID");
}
