// The program's loop (core/scheduler.h) on Qt: the toolkit's events between emulated frames.
//
// A pass of Qt's event loop with nothing to do still costs a good part of a frame at the READY
// prompt (every event source asked, then polled). Whatever Qt is handed to do from outside or
// from another thread (the display server's events, posted events, signals queued across
// threads, a socket) wakes its loop through a descriptor, so while the emulation runs a pass is
// made only when one of the descriptors of the loop's last wait is ready. The toolkit's timers
// have no descriptor: a pass is made at least every TOOLKIT_TIMER_SLACK_MS for them, and at every
// turn while a joystick is attached (its state is polled a hundred times a second). Without the
// glib event dispatcher (QT_NO_GLIB) every turn makes a pass.
#pragma once

#include <cstdint>

#include "core/scheduler.h"

class GenieWindow;

// How late a timer of the toolkit (a tool tip, an animation) may fire while the emulation runs.
constexpr int TOOLKIT_TIMER_SLACK_MS = 100;

class QtEventPump : public EventPump {
public:
    explicit QtEventPump(const GenieWindow& window);
    ~QtEventPump() override;
    QtEventPump(const QtEventPump&) = delete;
    QtEventPump& operator=(const QtEventPump&) = delete;

    void wait_and_dispatch() override;
    // A menu that is open holds the emulation as a dialog does: waits for its events.
    bool dispatch_pending() override;
    bool quit_requested() override;

    // How many passes of the toolkit's loop the pump has made.
    uint64_t toolkit_passes() const { return toolkit_passes_; }

private:
    bool toolkit_may_have_work() const;
    bool toolkit_pass(bool wait);

    const GenieWindow& window_;
    int64_t last_pass_ms_ = 0;
    uint64_t toolkit_passes_ = 0;
};
