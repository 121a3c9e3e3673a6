// The limit on calls to the tray's D-Bus objects: a flood must be cut down to a bounded number
// a second, and hosts reading at a normal pace must never lose a call.
#include "app/CallRateLimit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;

TEST(CallRateLimitTest, TakesUpToTheLimitEachSecond)
{
    struct Case {
        const char* name;
        unsigned perSecond;
        std::vector<int> arrivals;  // milliseconds from the start
        std::string taken;          // '+' taken, '-' dropped, one per arrival
    };
    const Case cases[] = {
        {"within the limit", 3, {0, 100, 200}, "+++"},
        {"one too many in a second", 3, {0, 100, 200, 300}, "+++-"},
        {"a new second takes again", 3, {0, 1, 2, 3, 1000, 1001}, "+++-++"},
        {"the second starts at the first call taken", 2, {500, 600, 1400, 1500}, "++-+"},
        {"a flood is cut each second", 2, {0, 0, 0, 0, 999, 1000, 1000, 1000}, "++---++-"},
        {"a slow host loses nothing", 1, {0, 1000, 2000, 3500}, "++++"},
        {"a clock that went back starts again", 1, {5000, 4000}, "++"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallRateLimit limit(c.perSecond);
        const CallRateLimit::Clock::time_point start{};
        std::string taken;
        for (int at : c.arrivals)
            taken += limit.Admit(start + milliseconds(at)) ? '+' : '-';
        EXPECT_EQ(taken, c.taken);
    }
}

}  // namespace
