// The SDL audio driver on SDL's dummy device: the ring, the position, pausing and closing.
// The device is paused while the test pulls from the ring itself, so nothing depends on time.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/host.h"
#include "sound/audio_sdl.h"
#include "sound/sound.h"

namespace {

class RecordingHost : public Host {
public:
    std::vector<std::string> boxes;
    void message_box(const std::string& title, const std::string& text) override
    {
        boxes.push_back(title + ": " + text);
    }
};

class AudioSdl : public ::testing::Test {
protected:
    RecordingHost host;

    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        host_install(&host);
    }

    void TearDown() override
    {
        audio_sdl_close();
        sound_register_driver(&null_driver);
        host_install(nullptr);
    }

    static std::vector<int16_t> play(uint32_t bytes)
    {
        std::vector<int16_t> out(bytes / 2);
        audio_sdl_play(reinterpret_cast<uint8_t*>(out.data()), static_cast<int>(bytes));
        return out;
    }

    // Fills the ring with each sample's own index and reads one sample: the play cursor.
    static uint32_t find_cursor()
    {
        std::vector<int16_t> marks(RING_BYTES / 2);
        for (size_t k = 0; k < marks.size(); ++k)
            marks[k] = static_cast<int16_t>(k);
        audio_sdl_write(marks.data(), 0, RING_BYTES);
        uint32_t at = static_cast<uint16_t>(play(2)[0]) * 2u;
        return (at + 2) % RING_BYTES;
    }
};

TEST_F(AudioSdl, PlaysTheRingFromItsCursorAcrossTheEndAndLeavesSilence)
{
    ASSERT_EQ(audio_sdl_init(SOUND_SAMPLE_RATE), 1) << (host.boxes.empty() ? "" : host.boxes[0]);
    EXPECT_EQ(sound_driver, &audio_sdl_driver);
    EXPECT_EQ(audio_sdl_init(SOUND_SAMPLE_RATE), 1);  // already open: nothing changes
    EXPECT_TRUE(audio_sdl_is_playing());
    audio_sdl_pause();

    uint32_t cursor = find_cursor();
    // The safe write position is the cursor plus what the device holds in its own buffer.
    uint32_t ahead = (audio_sdl_get_current_position() + RING_BYTES - cursor) % RING_BYTES;
    EXPECT_GT(ahead, 0u);
    EXPECT_LT(ahead, RING_BYTES / 4);
    EXPECT_EQ(ahead % 2, 0u);

    // 2000 bytes written at 95000 wrap to the ring's start; the cursor is just before them.
    play((95000 + RING_BYTES - cursor) % RING_BYTES);
    EXPECT_EQ(audio_sdl_get_current_position(), (95000 + ahead) % RING_BYTES);
    std::vector<int16_t> tone(1000);
    for (size_t k = 0; k < tone.size(); ++k)
        tone[k] = static_cast<int16_t>(1000 + k);
    audio_sdl_write(tone.data(), 95000, 2000);
    EXPECT_EQ(play(2000), tone);
    EXPECT_EQ(audio_sdl_get_current_position(), (1000 + ahead) % RING_BYTES);

    // A lap later nothing new was written there: the device plays silence, not the old sound.
    play(RING_BYTES - 2000);
    EXPECT_EQ(play(2000), std::vector<int16_t>(1000, 0));
}

TEST_F(AudioSdl, PausesResumesAndStaysPausedWhileWrittenTo)
{
    ASSERT_EQ(audio_sdl_init(SOUND_SAMPLE_RATE), 1);
    sound_pause();
    EXPECT_FALSE(audio_sdl_is_playing());
    std::vector<int16_t> fragment(FRAGMENT_SAMPLES, 100);
    audio_sdl_write(fragment.data(), 0, FRAGMENT_BYTES);
    EXPECT_FALSE(audio_sdl_is_playing());
    sound_resume();
    EXPECT_TRUE(audio_sdl_is_playing());
}

TEST_F(AudioSdl, AfterCloseWritesAreDroppedUntilSoundIsSwitchedOnAgain)
{
    ASSERT_EQ(audio_sdl_init(SOUND_SAMPLE_RATE), 1);
    sound_close();
    EXPECT_EQ(sound_driver, &audio_sdl_driver);  // still the driver, without a device
    EXPECT_FALSE(audio_sdl_is_playing());
    EXPECT_EQ(audio_sdl_get_current_position(), SOUND_POSITION_UNKNOWN);
    std::vector<int16_t> fragment(FRAGMENT_SAMPLES, 100);
    audio_sdl_write(fragment.data(), 94080, FRAGMENT_BYTES);
    sound_pause();
    sound_resume();
    sound_reset();
    EXPECT_EQ(audio_sdl_get_current_position(), SOUND_POSITION_UNKNOWN);
    EXPECT_TRUE(host.boxes.empty());

    // Switching sound on opens the device again.
    sound_init();
    EXPECT_TRUE(audio_sdl_is_playing());
    EXPECT_LT(audio_sdl_get_current_position(), RING_BYTES);
}

TEST_F(AudioSdl, AFailedOpeningNamesSdlsReasonAndKeepsTheCurrentDriver)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(audio_sdl_init(SOUND_SAMPLE_RATE), 0);
    EXPECT_EQ(sound_driver, &null_driver);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].rfind("Error: ", 0), 0u) << host.boxes[0];
    EXPECT_NE(host.boxes[0].find(SDL_GetError()), std::string::npos) << host.boxes[0];
    EXPECT_NE(std::string(SDL_GetError()), "");
}

}  // namespace
