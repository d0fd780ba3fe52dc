#include "ui/event_pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <glib.h>
#include <poll.h>
#include <vector>

#include "bus/joystick.h"
#include "host/host.h"
#include "ui/main_window.h"

namespace {

// glib's own poll, called by ours: ours keeps the descriptors of the main context's last wait.
GPollFunc glib_poll;
std::vector<pollfd> loop_descriptors;
bool descriptors_known;

gint poll_keeping_descriptors(GPollFD* fds, guint count, gint timeout)
{
    loop_descriptors.resize(count);
    for (guint k = 0; k < count; ++k)
        loop_descriptors[k] = pollfd{fds[k].fd, static_cast<short>(fds[k].events), 0};
    descriptors_known = true;
    return glib_poll(fds, count, timeout);
}

bool any_descriptor_ready()
{
    return poll(loop_descriptors.data(), loop_descriptors.size(), 0) > 0;
}

// Milliseconds until the nearest event source of the toolkit's loop wants a pass (a timer is due,
// or 0: something is ready now), -1 when none does. The sources' prepare step works it out, as
// at the start of a pass; no source is dispatched, the next pass does that.
int toolkit_wants_pass_in_ms()
{
    GMainContext* context = g_main_context_default();
    if (!g_main_context_acquire(context))
        return 0;  // another thread runs the loop: no telling, pass at the next turn
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    gint timeout = -1;
    g_main_context_query(context, priority, &timeout, nullptr, 0);
    g_main_context_release(context);
    return timeout;
}

int64_t now_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

QtEventPump::QtEventPump(const GenieWindow& window) : window_(window)
{
    // Qt's glib dispatcher of the main thread waits on glib's default context.
    if (g_main_context_get_poll_func(nullptr) != poll_keeping_descriptors) {
        glib_poll = g_main_context_get_poll_func(nullptr);
        g_main_context_set_poll_func(nullptr, poll_keeping_descriptors);
    }
    descriptors_known = false;
}

QtEventPump::~QtEventPump()
{
    if (g_main_context_get_poll_func(nullptr) == poll_keeping_descriptors)
        g_main_context_set_poll_func(nullptr, glib_poll);
    descriptors_known = false;
}

void QtEventPump::wait_and_dispatch() { toolkit_pass(true); }

bool QtEventPump::dispatch_pending()
{
    if (window_.menu_open()) {
        toolkit_pass(true);
        return true;
    }
    return toolkit_may_have_work() && toolkit_pass(false);
}

bool QtEventPump::quit_requested() { return window_.closed(); }

void QtEventPump::wait_until(int64_t ticks)
{
    if (!descriptors_known || joystick_attached())
        return;
    const int64_t wait_ns =
        std::min((ticks - host().clock_ticks()) * 1'000'000'000 / host().clock_rate(),
                 (toolkit_pass_due_ms() - now_ms()) * 1'000'000);
    if (wait_ns <= 0)
        return;
    const timespec timeout{static_cast<time_t>(wait_ns / 1'000'000'000),
                           static_cast<long>(wait_ns % 1'000'000'000)};
    ppoll(loop_descriptors.data(), loop_descriptors.size(), &timeout, nullptr);
}

bool QtEventPump::toolkit_may_have_work() const
{
    if (!descriptors_known || joystick_attached() || any_descriptor_ready())
        return true;
    return now_ms() >= toolkit_pass_due_ms();
}

int64_t QtEventPump::toolkit_pass_due_ms() const
{
    const int64_t slack_ends = last_pass_ms_ + TOOLKIT_TIMER_SLACK_MS;
    return next_timer_ms_ >= 0 ? std::min(next_timer_ms_, slack_ends) : slack_ends;
}

bool QtEventPump::toolkit_pass(bool wait)
{
    ++toolkit_passes_;
    bool handled = true;
    if (wait)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    else
        handled = QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents);
    last_pass_ms_ = now_ms();
    // Worth asking only when the turns would not make a pass anyway; else ask again after the
    // next turn's pass (should the joystick have gone by then).
    next_timer_ms_ = last_pass_ms_;
    if (descriptors_known && !joystick_attached()) {
        const int due_in = toolkit_wants_pass_in_ms();
        next_timer_ms_ = due_in < 0 ? -1 : last_pass_ms_ + due_in;
    }
    return handled;
}
