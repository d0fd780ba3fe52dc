#include "sound/sound.h"

#include "z80/z80.h"

namespace {

// One second of sound is 312 lines x 50 frames of the processor's cycles-per-line value, not
// its clock: at 1774080 Hz that is 1762800 T-states, so a frame gives 966 samples, not 960.
constexpr int64_t LINES_PER_SECOND = 15600;

// Thresholds of the average lead, in fragments: above the upper one the history is lowered by
// one; at or below the lower one an extra fragment is sent and the history raised by one.
constexpr int32_t LEAD_TOO_LONG = 6;
constexpr int32_t LEAD_TOO_SHORT = 3;

int16_t sound_buffer[FRAGMENT_SAMPLES];
SoundSource* snd_src_root;
SoundSource* snd_src_last;

int null_init(int) { return 0; }
void null_nothing() {}
void null_write(const int16_t*, uint32_t, uint32_t) {}
uint32_t null_position() { return 0; }

// Produces `count` samples at `buffer`: the first source writes them, each further source is
// added with 16-bit wrap-around (the sum of beeper and YM2149 can pass 32767; no clipping).
void calc_samples(int16_t* buffer, int count)
{
    if (!snd_src_root)
        return;
    snd_src_root->calc(buffer, count);
    int16_t scratch[FRAGMENT_SAMPLES];
    for (SoundSource* s = snd_src_root->next; s; s = s->next) {
        s->calc(scratch, count);
        for (int k = count - 1; k >= 0; --k)
            buffer[k] = static_cast<int16_t>(static_cast<uint16_t>(buffer[k]) +
                                             static_cast<uint16_t>(scratch[k]));
    }
}

// How many fragments to send for the one just completed: 2 when the device is about to catch
// up with us, else 1 (told as 0 when we run far ahead; the completed fragment is still sent).
// A correction shifts the whole history, so that it is not repeated at once.
int32_t decide_fragment_count()
{
    uint32_t p = sound_driver->get_current_position();
    if (p == SOUND_POSITION_UNKNOWN)
        return 1;
    uint32_t distance = (sb_pos + RING_BYTES - p) % RING_BYTES;
    int32_t d = static_cast<int32_t>(distance);
    if (distance > RING_BYTES / 2 - 1)
        d -= static_cast<int32_t>(RING_BYTES);
    lead[leadPosition] = d / static_cast<int32_t>(FRAGMENT_BYTES);
    leadPosition = (leadPosition + 1) % LEAD_HISTORY;
    if (g_bRecordingVideo)
        return 1;

    int32_t sum = 0;
    for (int32_t l : lead)
        sum += l;
    int32_t average = sum / LEAD_HISTORY;
    if (average > LEAD_TOO_LONG) {
        for (int32_t& l : lead)
            --l;
        return 0;
    }
    if (average > LEAD_TOO_SHORT)
        return 1;
    for (int32_t& l : lead)
        ++l;
    return 2;
}

void send_fragment()
{
    sound_driver->write(sound_buffer, sb_pos, FRAGMENT_BYTES);
    sb_pos = (sb_pos + FRAGMENT_BYTES) % RING_BYTES;
}

void sound_fill_buffer(uint32_t count)
{
    uint32_t pos = sound_update_pos;
    if (pos + count < FRAGMENT_SAMPLES) {
        calc_samples(sound_buffer + pos, static_cast<int>(count));
        sound_update_pos += count;
        return;
    }

    next_fragment_count = paused ? 0 : decide_fragment_count();
    calc_samples(sound_buffer + pos, static_cast<int>(FRAGMENT_SAMPLES - pos));
    send_fragment();
    // Of a call that spans more than one fragment, only the completing samples and the last
    // `rest` are produced: the time between them is skipped.
    uint32_t rest = (pos + count) % FRAGMENT_SAMPLES;
    sound_update_pos = 0;
    if (next_fragment_count == 2) {
        calc_samples(sound_buffer, FRAGMENT_SAMPLES);
        send_fragment();
        return;  // the extra fragment stands in for the rest: the next one starts empty
    }
    if (rest > 0) {
        calc_samples(sound_buffer, static_cast<int>(rest));
        sound_update_pos = rest;
    }
}

}  // namespace

SoundDriver null_driver = {"No sound", null_init,   null_nothing,  null_write,
                           null_nothing, null_nothing, null_nothing, null_position};

uint32_t sound_update_pos;
uint32_t sb_pos;
uint64_t last_cycle_count;
int32_t paused;
int32_t lead[LEAD_HISTORY];
int32_t leadPosition;
int32_t next_fragment_count;
SoundDriver* sound_driver = &null_driver;
int32_t g_bRecordingVideo;

void sound_add_source(SoundSource* source)
{
    for (SoundSource* s = snd_src_root; s; s = s->next)
        if (s == source)
            return;  // already mixed: a second link would make the list a loop
    source->next = nullptr;
    if (snd_src_last)
        snd_src_last->next = source;
    else
        snd_src_root = source;
    snd_src_last = source;
}

void sound_register_driver(SoundDriver* driver)
{
    sound_driver->close();
    sound_driver = driver;
}

void sound_update(uint64_t cycles)
{
    int64_t one_second = static_cast<int64_t>(z80_state.clock_div_15625) * LINES_PER_SECOND;
    if (one_second == 0)
        return;  // the processor has no clock yet
    int64_t elapsed = static_cast<int64_t>(cycles - last_cycle_count);
    int64_t samples = (elapsed * SOUND_SAMPLE_RATE + (one_second >> 1)) / one_second;
    if (samples <= 0)
        return;  // less than half a sample: the cycles count toward the next call
    sound_fill_buffer(static_cast<uint32_t>(samples));
    last_cycle_count = cycles;
}

void sound_flush(uint64_t cycles) { sound_update(cycles); }

void sound_init()
{
    sb_pos = 0;
    sound_driver->init(SOUND_SAMPLE_RATE);
    sound_driver->reset();
}

void sound_close() { sound_driver->close(); }

void sound_pause()
{
    paused = 1;
    sound_driver->pause();
}

void sound_resume()
{
    paused = 0;
    sound_driver->resume();
}

void sound_reset()
{
    sound_driver->reset();
    for (SoundSource* s = snd_src_root; s; s = s->next)
        s->reset();
    sb_pos = 0;
    sound_update_pos = 0;
}

void sound_set_freq(uint32_t) {}

int16_t* sound_get_buffer_ptr() { return sound_buffer; }
