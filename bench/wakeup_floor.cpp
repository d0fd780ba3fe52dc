// What waking up costs on this host, as a floor for the desktop's figures at the READY prompt:
// a program that does nothing but wake as often as the desktop does there, its main thread
// FRAME_WAKES times a second (50: once an emulated frame) and a second thread as often as the
// audio device asks for a buffer of 2048 samples at 48000 Hz. Prints its processor time and
// wake-ups in the form of bench/desktop_load.sh.
//
//   wakeup_floor [SECONDS [FRAME_WAKES]]     defaults 10, 50
#include <ctime>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

constexpr long AUDIO_BUFFER_NS = 2048L * 1'000'000'000 / 48000;  // one device buffer

void advance(timespec& t, long ns)
{
    t.tv_nsec += ns;
    while (t.tv_nsec >= 1'000'000'000) {
        t.tv_nsec -= 1'000'000'000;
        ++t.tv_sec;
    }
}

bool before(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Sleeps to each multiple of `period_ns` after now until `end`; returns the number of sleeps.
long wake_every(long period_ns, const timespec& end)
{
    timespec due;
    clock_gettime(CLOCK_MONOTONIC, &due);
    long wakes = 0;
    for (advance(due, period_ns); before(due, end); advance(due, period_ns)) {
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
        ++wakes;
    }
    return wakes;
}

double seconds_of(const timespec& t) { return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9; }

}  // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const double frame_wakes = argc > 2 ? std::atof(argv[2]) : 50;
    if (seconds <= 0 || frame_wakes <= 0 || frame_wakes > 1000) {
        std::fprintf(stderr, "usage: wakeup_floor [SECONDS [FRAME_WAKES]]\n");
        return 2;
    }
    timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    end = start;
    end.tv_sec += seconds;

    long audio_wakes = 0;  // read after the join
    std::thread audio([&] { audio_wakes = wake_every(AUDIO_BUFFER_NS, end); });
    const long main_wakes = wake_every(static_cast<long>(1e9 / frame_wakes), end);
    audio.join();

    timespec cpu;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::printf("  %-40s %5.2f %% of one core  %6.0f wake-ups/s\n",
                "floor: waking alone, as often", 100 * seconds_of(cpu) / seconds,
                static_cast<double>(main_wakes + audio_wakes) / seconds);
    return 0;
}
