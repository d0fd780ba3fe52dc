// The program's loop on Qt: between frames the toolkit's pass is skipped when nothing came, and
// whatever does come (an event posted here or from another thread, a descriptor, a timer) is
// still handled, a timer at its time. The wait through an idle machine's frames ends when
// something comes.

#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <functional>
#include <thread>
#include <unistd.h>

#include "desktop_fixture.h"
#include "host/host.h"
#include "ui/event_pump.h"

namespace {

class Receiver : public QObject {
public:
    int events = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++events;
        return true;
    }
};

class EventPumpTest : public Desktop {
protected:
    // Turns of the loop until nothing is left to handle; the pump has seen the loop's descriptors.
    void settle(QtEventPump& pump)
    {
        for (int turn = 0; turn < 100 && pump.dispatch_pending(); ++turn) {
        }
    }

    // Turns of the loop until `done`, for at most two seconds.
    template <typename Done>
    bool turn_until(QtEventPump& pump, Done done)
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < give_up) {
            pump.dispatch_pending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // An idle wait of up to `time` on the host's clock; how long it took.
    static std::chrono::milliseconds wait(QtEventPump& pump, std::chrono::milliseconds time)
    {
        const auto started = std::chrono::steady_clock::now();
        pump.wait_until(host().clock_ticks() + time.count() * host().clock_rate() / 1000);
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
    }
};

TEST_F(EventPumpTest, TurnsWithNothingToHandleSkipTheToolkitsPass)
{
    QtEventPump pump(*window);
    settle(pump);
    const uint64_t before = pump.toolkit_passes();
    for (int turn = 0; turn < 50; ++turn)
        pump.dispatch_pending();
    // A pass is still made when the timers' slack runs out, should this host stall the test.
    EXPECT_LT(pump.toolkit_passes() - before, 10u);

    // Turns as the emulation makes them, for a third of a second: no timer is due, no pass.
    const uint64_t quiet = pump.toolkit_passes();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < end) {
        pump.dispatch_pending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_LE(pump.toolkit_passes() - quiet, 1u);
}

TEST_F(EventPumpTest, PostedEventsAreHandledAtTheNextTurn)
{
    QtEventPump pump(*window);
    settle(pump);
    Receiver receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    EXPECT_TRUE(pump.dispatch_pending());
    EXPECT_EQ(receiver.events, 1);

    std::thread other([&receiver] {
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    });
    other.join();
    EXPECT_TRUE(pump.dispatch_pending());
    EXPECT_EQ(receiver.events, 2);
}

TEST_F(EventPumpTest, ADescriptorThatBecomesReadableIsHandledAtTheNextTurn)
{
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    int activations = 0;
    {
        QSocketNotifier notifier(pipe_ends[0], QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
            char byte;
            ASSERT_EQ(read(pipe_ends[0], &byte, 1), 1);
            ++activations;
        });
        QtEventPump pump(*window);
        settle(pump);
        ASSERT_EQ(write(pipe_ends[1], "x", 1), 1);
        EXPECT_TRUE(pump.dispatch_pending());
        EXPECT_EQ(activations, 1);
    }
    close(pipe_ends[0]);
    close(pipe_ends[1]);
}

TEST_F(EventPumpTest, ATimerStartedInAPassFiresWhenDue)
{
    QtEventPump pump(*window);
    settle(pump);
    // Started by what a pass handles, as tool tips and animations are.
    bool fired = false;
    QObject context;
    QMetaObject::invokeMethod(
        &context, [&fired] { QTimer::singleShot(50, [&fired] { fired = true; }); },
        Qt::QueuedConnection);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(turn_until(pump, [&fired] { return fired; }));
    // Not left to the slack for timers started outside a pass.
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::milliseconds(TOOLKIT_TIMER_SLACK_MS / 2));
}

TEST_F(EventPumpTest, ATimerStartedOutsideAPassFires)
{
    // Between passes, as the emulation's own calls into the toolkit may start one: no pass has
    // seen it, it fires at a later pass (within the slack).
    QtEventPump pump(*window);
    settle(pump);
    bool fired = false;
    QTimer::singleShot(30, [&fired] { fired = true; });
    EXPECT_TRUE(turn_until(pump, [&fired] { return fired; }));
}

TEST_F(EventPumpTest, AnIdleWaitLastsItsTimeWhenNothingComes)
{
    QtEventPump pump(*window);
    settle(pump);
    EXPECT_GE(wait(pump, std::chrono::milliseconds(150)), std::chrono::milliseconds(140));
}

TEST_F(EventPumpTest, AnIdleWaitEndsWhenSomethingComes)
{
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    Receiver receiver;
    int activations = 0;
    bool fired = false;
    QObject context;
    QSocketNotifier notifier(pipe_ends[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char byte;
        ASSERT_EQ(read(pipe_ends[0], &byte, 1), 1);
        ++activations;
    });
    struct Case {
        const char* what;
        std::function<void()> before_wait;  // in a pass, as what the toolkit handles starts it
        std::function<void()> from_another_thread;
        std::function<bool()> handled;
    };
    const Case cases[] = {
        {"an event posted from another thread", [] {},
         [&] { QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User)); },
         [&] { return receiver.events == 1; }},
        {"a descriptor that becomes readable", [] {},
         [&] { ASSERT_EQ(write(pipe_ends[1], "x", 1), 1); }, [&] { return activations == 1; }},
        {"a timer that falls due", [&] { QTimer::singleShot(30, [&] { fired = true; }); }, [] {},
         [&] { return fired; }},
    };
    for (const Case& c : cases) {
        QtEventPump pump(*window);
        QMetaObject::invokeMethod(&context, c.before_wait, Qt::QueuedConnection);
        settle(pump);
        std::thread other([&c] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            c.from_another_thread();
        });
        // Not left to the slack that bounds every wait for the toolkit's timers.
        EXPECT_LT(wait(pump, std::chrono::seconds(5)),
                  std::chrono::milliseconds(TOOLKIT_TIMER_SLACK_MS / 2))
            << c.what;
        other.join();
        EXPECT_TRUE(turn_until(pump, c.handled)) << c.what;
    }
    close(pipe_ends[0]);
    close(pipe_ends[1]);
}

}  // namespace
