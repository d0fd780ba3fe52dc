#include "sound/sound.h"

#include <algorithm>
#include <cstring>

#include "z80/z80.h"

namespace {

// One second of sound is 312 lines x 50 frames of the processor's cycles-per-line value, not
// its clock: at 1774080 Hz that is 1762800 T-states, so a frame gives 966 samples, not 960.
constexpr int64_t LINES_PER_SECOND = 15600;

// Thresholds of the average lead, in fragments: above the upper one fragments are sent a
// little shorter, at or below the lower one a little longer, until the lead is back between them.
// At or below 0 the device has caught up with us and plays silence: an extra fragment is sent.
constexpr int32_t LEAD_TOO_LONG = 6;
constexpr int32_t LEAD_TOO_SHORT = 3;
constexpr int32_t LEAD_LOST = 0;
// A shortened fragment leaves out every 40th sample, a lengthened one repeats it: 24 samples,
// 2.5 % of the fragment, more than the mixer's second differs from the device's at any clock.
constexpr uint32_t ADJUST_EVERY = 40;
constexpr uint32_t ADJUST_SAMPLES = FRAGMENT_SAMPLES / ADJUST_EVERY;
// Where writing starts again after a reset: this many fragments ahead of the device.
constexpr uint32_t RESTART_LEAD = 4;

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
        for (int k = 0; k < count; ++k)
            buffer[k] = static_cast<int16_t>(static_cast<uint16_t>(buffer[k]) +
                                             static_cast<uint16_t>(scratch[k]));
    }
}

// What to do with the fragment just completed, from the average of the measured leads. An
// extra fragment shifts the whole history by one, so that it is not repeated at once; the small
// corrections leave the history to the measurements that follow.
LeadAction decide_lead_action()
{
    uint32_t p = sound_driver->get_current_position();
    if (p == SOUND_POSITION_UNKNOWN)
        return LeadAction::send;
    uint32_t distance = (sb_pos + RING_BYTES - p) % RING_BYTES;
    int32_t d = static_cast<int32_t>(distance);
    if (distance > RING_BYTES / 2 - 1)
        d -= static_cast<int32_t>(RING_BYTES);
    lead[leadPosition] = d / static_cast<int32_t>(FRAGMENT_BYTES);
    leadPosition = (leadPosition + 1) % LEAD_HISTORY;
    if (g_bRecordingVideo)
        return LeadAction::send;

    int32_t sum = 0;
    for (int32_t l : lead)
        sum += l;
    int32_t average = sum / LEAD_HISTORY;
    if (average > LEAD_TOO_LONG)
        return LeadAction::shorten;
    if (average > LEAD_TOO_SHORT)
        return LeadAction::send;
    if (average > LEAD_LOST)
        return LeadAction::lengthen;
    for (int32_t& l : lead)
        ++l;
    return LeadAction::add_fragment;
}

void send_samples(const int16_t* samples, uint32_t count)
{
    const uint32_t bytes = count * 2;
    sound_driver->write(samples, sb_pos, bytes);
    sb_pos = (sb_pos + bytes) % RING_BYTES;
}

// The fragment with every ADJUST_EVERY-th sample left out, or repeated: the lead moves by a few
// samples at a time and nothing is heard of it.
void send_adjusted(LeadAction action)
{
    int16_t adjusted[FRAGMENT_SAMPLES + ADJUST_SAMPLES];
    uint32_t n = 0;
    for (uint32_t k = 0; k < FRAGMENT_SAMPLES; k += ADJUST_EVERY) {
        // A run of samples up to and including a marked one (a shorter run at the end has none).
        const uint32_t run = std::min(ADJUST_EVERY, FRAGMENT_SAMPLES - k);
        const bool marked = run == ADJUST_EVERY;
        const uint32_t kept = marked && action == LeadAction::shorten ? run - 1 : run;
        std::memcpy(adjusted + n, sound_buffer + k, kept * sizeof *adjusted);
        n += kept;
        if (marked && action == LeadAction::lengthen)
            adjusted[n++] = sound_buffer[k + run - 1];
    }
    send_samples(adjusted, n);
}

void send_fragment() { send_samples(sound_buffer, FRAGMENT_SAMPLES); }

void sound_fill_buffer(uint32_t count)
{
    uint32_t pos = sound_update_pos;
    if (pos + count < FRAGMENT_SAMPLES) {
        calc_samples(sound_buffer + pos, static_cast<int>(count));
        sound_update_pos += count;
        return;
    }

    // While paused the device does not play: the fragment goes out without a measurement.
    lead_action = paused ? LeadAction::send : decide_lead_action();
    calc_samples(sound_buffer + pos, static_cast<int>(FRAGMENT_SAMPLES - pos));
    if (lead_action == LeadAction::shorten || lead_action == LeadAction::lengthen)
        send_adjusted(lead_action);
    else
        send_fragment();
    // Of a call that spans more than one fragment, only the completing samples and the last
    // `rest` are produced: the time between them is skipped.
    uint32_t rest = (pos + count) % FRAGMENT_SAMPLES;
    sound_update_pos = 0;
    if (lead_action == LeadAction::add_fragment) {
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
LeadAction lead_action;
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
    sound_update_pos = 0;
    // Whatever the ring still holds was made before the reset (or while the speed was not
    // limited, fast-forwarded): it is silenced, and writing goes on just ahead of the device.
    const uint32_t p = sound_driver->get_current_position();
    if (p == SOUND_POSITION_UNKNOWN) {
        sb_pos = 0;
        return;
    }
    const int16_t silence[FRAGMENT_SAMPLES] = {};
    for (uint32_t offset = 0; offset < RING_BYTES; offset += FRAGMENT_BYTES)
        sound_driver->write(silence, offset, FRAGMENT_BYTES);
    sb_pos = (p + RESTART_LEAD * FRAGMENT_BYTES) % RING_BYTES;
}

void sound_set_freq(uint32_t) {}

int16_t* sound_get_buffer_ptr() { return sound_buffer; }
