// Recording the screen and the sound into an AVI file: the command "Sa&ve to video...\tAlt+I"
// starts a recording (file name, then codec) or stops the running one; while it runs, the frame
// scheduler hands over the canvas after every emulated frame.
#pragma once

// Starts a recording when none runs, else stops it. g_bRecordingVideo is 2 exactly while one
// runs.
void ui_toggle_video_recording();
// Adds the canvas as the next frame; the recording ends when the file reaches its size limit.
void ui_record_frame();
