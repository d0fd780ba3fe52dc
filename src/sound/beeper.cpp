#include "sound/beeper.h"

#include "sound/sound.h"

SoundSource beeper = {"beeper", nullptr, beeper_calc_samples, beeper_reset};

namespace {

// The sample value produced: the level shifted into the upper bits (0, 4096, 8192 or 12288).
int32_t sound_level;

}  // namespace

void beeper_init()
{
    sound_level = 0;
    sound_add_source(&beeper);
}

void beeper_set_level(uint8_t level) { sound_level = level << 12; }

void beeper_calc_samples(int16_t* buffer, int count)
{
    for (int k = 0; k < count; ++k)
        buffer[k] = static_cast<int16_t>(sound_level);
}

void beeper_reset() { sound_level = 0; }
