// The program's loop (core/scheduler.h) on Qt: the toolkit's events between emulated frames.
//
// A pass of Qt's event loop with nothing to do still costs a good part of a frame at the READY
// prompt (every event source asked, then polled). Whatever Qt is handed to do from outside or
// from another thread (the display server's events, posted events, signals queued across
// threads, a socket) wakes its loop through a descriptor, so while the emulation runs a pass is
// made only when one of the descriptors of the loop's last wait is ready. The toolkit's timers
// have no descriptor: after each pass the pump asks the loop's event sources when the nearest
// timer is due and makes a pass at the first turn after that; a timer started outside a pass (by
// the emulation's own calls into the toolkit) waits at most TOOLKIT_TIMER_SLACK_MS. While a
// joystick is attached every turn makes a pass (its state is polled a hundred times a second).
// Without the glib event dispatcher (QT_NO_GLIB) every turn makes a pass.
//
// The loop's wait through an idle machine's frames (wait_until) polls the same descriptors, so
// that an event ends it at once, and ends when the nearest timer is due.
#pragma once

#include <cstdint>

#include "core/scheduler.h"

class GenieWindow;

// How late a timer of the toolkit started outside its passes may fire while the emulation runs.
constexpr int TOOLKIT_TIMER_SLACK_MS = 1000;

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
    // Returns at once without the loop's descriptors or with a joystick attached.
    void wait_until(int64_t ticks) override;

    // How many passes of the toolkit's loop the pump has made.
    uint64_t toolkit_passes() const { return toolkit_passes_; }

private:
    bool toolkit_may_have_work() const;
    // When the toolkit's timers want a pass at the latest (now_ms's clock): the nearest timer,
    // or the slack after the last pass.
    int64_t toolkit_pass_due_ms() const;
    bool toolkit_pass(bool wait);

    const GenieWindow& window_;
    int64_t last_pass_ms_ = 0;
    int64_t next_timer_ms_ = -1;  // when the nearest timer is due; -1: none
    uint64_t toolkit_passes_ = 0;
};
