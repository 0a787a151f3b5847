/*
 * Checks that DeliverGuarded returns false and logs "class : message" when a handler throws,
 * covering the program's own exception, std::bad_alloc and a library exception. When the handler
 * does not throw, it returns the handler's own result.
 */
#include "gui/shell/GuardedApplication.h"

#include "core/base/DebugLog.h"
#include "core/base/Exceptions.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace gs {
namespace {

// Whatever an event handler throws is reported with its class and text, and
// the event loop carries on.
TEST(GuardedApplicationTest, EveryEscapingExceptionIsReportedAndTheProgramKeepsRunning)
{
    struct Case {
        const char* Name;
        std::function<bool()> Handler;
        const char* Logged;
    };
    const Case cases[] = {
        {"our own", [] () -> bool { throw EFileError("Unable to write to a.ico"); }, "EFileError : Unable to write to a.ico"},
        {"out of memory", [] () -> bool { throw std::bad_alloc(); }, "std::bad_alloc : std::bad_alloc"},
        {"library", [] () -> bool { throw std::out_of_range("vector::at"); }, "std::out_of_range : vector::at"},
    };
    for (const Case& c : cases) {
        // The log is reset before each case so that LastDebugText can only come from that case's
        // throw. The final reset leaves nothing behind for later tests.
        DebugLog::Reset();
        EXPECT_FALSE(DeliverGuarded(c.Handler)) << c.Name;
        EXPECT_EQ(DebugLog::LastDebugText(), c.Logged) << c.Name;
    }
    EXPECT_TRUE(DeliverGuarded([] { return true; }));
    DebugLog::Reset();
}

} // namespace
} // namespace gs
