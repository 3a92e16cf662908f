// The built VST3 bundle in a host of the test's own that misbehaves when the plug-in tells it of a
// new latency: one host waits in restartComponent for the thread that is destroying the plug-in,
// another destroys the plug-in from inside restartComponent. Neither may hang. A third lets go of
// the edit controller on its own thread while restartComponent, on the plug-in's message thread,
// is still under way: the controller must outlive that call.
//
// No window is open, so the plug-in's framework runs its timers, its latency report among them,
// on a message thread of its own; restartComponent comes on that thread, while the test's thread
// plays the host's UI thread. That message thread belongs to the components: a second instance
// keeps it running while the first one's component is gone.

#include "Vst3TestHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace
{
using kelvo::test::vst3::BundleModule;
using kelvo::test::vst3::Instance;
namespace Vst = Steinberg::Vst;

/** Waits on this thread until `isDone`, up to the ceiling, which only turns a hang into a failure. */
bool waitUntil (const std::function<bool()>& isDone, int ceilingMilliseconds = 10000)
{
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::milliseconds (ceilingMilliseconds);

    while (! isDone() && std::chrono::steady_clock::now() < giveUpAt)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    return isDone();
}

bool isLatencyRestart (Steinberg::int32 flags)
{
    return (flags & Vst::kLatencyChanged) != 0;
}

class Vst3LatencyReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (module.factory != nullptr);
        instance = std::make_unique<Instance> (*module.factory);
        keepsTheMessageThreadRunning = std::make_unique<Instance> (*module.factory);
        ASSERT_TRUE (instance->isReady());
        ASSERT_TRUE (keepsTheMessageThreadRunning->isReady());

        // A host takes the component away first; the controller then holds the last reference to
        // the processor, and terminating it destroys the processor on the calling thread.
        instance->releaseComponent();
    }

    /** An oversampling with a latency: the plug-in's timer sees it and reports. */
    void chooseAnOversamplingWithALatency()
    {
        instance->setFromHost ("oversampling", 1.0 / 3.0);
    }

    /** A restart the host holds, as a host that hands the call to its UI thread and waits for it
        there: it returns once the test's thread sets `release`. */
    struct HeldRestart
    {
        std::atomic<bool> entered { false };
        std::atomic<bool> release { false };
        std::atomic<bool> waitedInVain { false };
        std::atomic<bool> returned { false };
    };

    /** Has the host hold the restart that tells it of the next latency, and returns once it does. */
    void holdTheNextLatencyRestart (HeldRestart& held)
    {
        instance->handler.onRestart = [&held] (Steinberg::int32 flags)
        {
            if (! isLatencyRestart (flags) || held.entered.exchange (true))
                return;

            held.waitedInVain = ! waitUntil ([&] { return held.release.load(); });
            held.returned = true;
        };

        chooseAnOversamplingWithALatency();
        ASSERT_TRUE (waitUntil ([&] { return held.entered.load(); }));
    }

    BundleModule module;
    std::unique_ptr<Instance> instance;
    std::unique_ptr<Instance> keepsTheMessageThreadRunning;
};
} // namespace

TEST_F (Vst3LatencyReport, AHostWaitingInRestartForTheThreadDestroyingThePlugInDoesNotHang)
{
    HeldRestart held;
    ASSERT_NO_FATAL_FAILURE (holdTheNextLatencyRestart (held));

    // This thread destroys the plug-in while the host waits in restartComponent. The destruction
    // waits for a latency report under way to end, so it would wait in vain had the wrapper
    // called restartComponent from inside the processor's report.
    instance->controller->terminate();
    held.release = true;

    ASSERT_TRUE (waitUntil ([&] { return held.returned.load(); }));
    EXPECT_FALSE (held.waitedInVain) << "the destruction waited for the host, which waited for the destruction";
}

TEST_F (Vst3LatencyReport, AHostDestroyingThePlugInFromInsideRestartDoesNotHang)
{
    std::atomic<bool> destroyedFromRestart { false };

    instance->handler.onRestart = [&] (Steinberg::int32 flags)
    {
        if (! isLatencyRestart (flags) || destroyedFromRestart)
            return;

        // As a host that removes the plug-in as soon as it hears of the new latency.
        instance->controller->terminate();
        destroyedFromRestart = true;
    };

    chooseAnOversamplingWithALatency();
    EXPECT_TRUE (waitUntil ([&] { return destroyedFromRestart.load(); }))
        << "the plug-in's message thread hung in the destruction";
}

TEST_F (Vst3LatencyReport, AHostLettingGoOfTheControllerDuringARestartLeavesItToTheRestart)
{
    // The host's last reference, let go of below, after the instance's own.
    Steinberg::IPtr<Vst::IEditController> lastReference = instance->controller;

    HeldRestart held;
    ASSERT_NO_FATAL_FAILURE (holdTheNextLatencyRestart (held));

    // This thread terminates the controller and lets go of it while the restart is still in the
    // host. Were it deleted here, the restart would go on in a freed controller once the host
    // returned; the references left say whether something still holds it.
    instance->releaseController();
    const auto referencesLeft = lastReference.take()->release();
    held.release = true;

    ASSERT_TRUE (waitUntil ([&] { return held.returned.load(); }));
    EXPECT_FALSE (held.waitedInVain);
    EXPECT_GT (referencesLeft, 0u) << "the controller was deleted while its restart was still in the host";
}
