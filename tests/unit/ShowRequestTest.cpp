// The show request between a second start and the running window carries the second start's
// activation token: text from outside that reaches the display server, so only a short,
// printable token passes, and nothing but a show request is ever acted on.
#include "app/ShowRequest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The longest token that is still accepted. Both tables use it with one more character as the
// shortest one that is too long, which pins the limit from both sides.
const std::string kLongest(kLongestActivationToken, 'a');

TEST(ShowRequestTest, ARequestCarriesAUsableTokenAndNothingElse)
{
    struct Case {
        const char* name;
        std::string token;
        std::string request;
    };
    // An unusable token is dropped whole, never shortened or cleaned, and the request still goes
    // out as a plain "show". The zero byte case gives its length of 7 explicitly, because a string
    // built from the bare literal would end at the zero and become the usable token "one".
    const Case cases[] = {
        {"no token", "", "show"},
        {"a wayland token", "gnome-shell/Brisvane/2-4-host_TIME42", "show gnome-shell/Brisvane/2-4-host_TIME42"},
        {"the longest token", kLongest, "show " + kLongest},
        {"too long", kLongest + "a", "show"},
        {"a space", "one two", "show"},
        {"a new line", "one\ntwo", "show"},
        {"a control byte", std::string("one\x01", 4), "show"},
        {"a zero byte", std::string("one\0two", 7), "show"},
        {"not ASCII", "t\xc3\xa9", "show"},
        {"DEL", "one\x7f", "show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShowRequestText(c.token), c.request);
        // What is sent is read back as it was meant.
        EXPECT_EQ(TokenOfShowRequest(ShowRequestText(c.token)), IsUsableActivationToken(c.token) ? c.token : "");
    }
}

TEST(ShowRequestTest, TheReceiverTakesShowRequestsOnlyAndDropsBadTokens)
{
    struct Case {
        const char* name;
        std::string received;
        // An empty string and nothing differ: the first means show the window without a token, the
        // second means do not act at all.
        std::optional<std::string> token;  // nothing: refused
    };
    // The verb must match exactly and be followed by the end or by one space, so "showx" and
    // "show" with a tab are refused, while "show a b" is accepted and loses only its token.
    const Case cases[] = {
        {"plain show", "show", std::string()},
        {"with a token", "show abc_TIME1", std::string("abc_TIME1")},
        {"the longest token", "show " + kLongest, kLongest},
        {"a token too long", "show " + kLongest + "a", std::string()},
        {"a token with a control byte", "show ab\x1b[2J", std::string()},
        {"a token with a space", "show a b", std::string()},
        {"an empty token", "show ", std::string()},
        {"nothing", "", std::nullopt},
        {"cut short", "sho", std::nullopt},
        {"another verb", "quit", std::nullopt},
        {"show run on", "showx", std::nullopt},
        {"show in capitals", "SHOW", std::nullopt},
        {"a tab for the space", "show\tabc", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TokenOfShowRequest(c.received), c.token);
    }
}

TEST(ShowRequestTest, TheLaunchTokenPrefersTheWaylandOneAndIsForgotten)
{
    struct Case {
        const char* name;
        const char* activation;  // XDG_ACTIVATION_TOKEN, null: unset
        const char* startup;     // DESKTOP_STARTUP_ID, null: unset
        std::string expected;
    };
    // An activation token that is set but empty counts as absent, so the startup id is used.
    const Case cases[] = {
        {"neither", nullptr, nullptr, ""},
        {"startup id only", nullptr, "launcher-1_TIME7", "launcher-1_TIME7"},
        {"activation token only", "wl-token", nullptr, "wl-token"},
        {"both", "wl-token", "launcher-1_TIME7", "wl-token"},
        {"an empty activation token", "", "launcher-1_TIME7", "launcher-1_TIME7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the test process inherited or the previous case set, so a null entry really
        // means unset.
        ForgetLaunchActivationToken();
        if (c.activation)
            setenv("XDG_ACTIVATION_TOKEN", c.activation, 1);
        if (c.startup)
            setenv("DESKTOP_STARTUP_ID", c.startup, 1);
        EXPECT_EQ(LaunchActivationToken(), c.expected);
        ForgetLaunchActivationToken();
        // Both variables must be gone from the environment, or programs started later would
        // inherit a token meant for this launch.
        EXPECT_EQ(std::getenv("XDG_ACTIVATION_TOKEN"), nullptr);
        EXPECT_EQ(std::getenv("DESKTOP_STARTUP_ID"), nullptr);
        // Asking again shows that no copy of the token is kept outside the environment.
        EXPECT_EQ(LaunchActivationToken(), "");
    }
}

}  // namespace
