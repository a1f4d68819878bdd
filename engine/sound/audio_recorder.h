#pragma once
// Recording: 16-bit mono capture at 16000 Hz from the OpenAL capture devices, handed to the scripts
// in byte buffers by the frame update.

#include <string>
#include <vector>

// The capture device names of the last enumeration, in OpenAL's order.
std::vector<std::string>& Audio_RecorderNames();

int audio_recorder_enumerate();
int audio_get_recorder_info_direct(int index);
int audio_start_recording_direct(int index);
int audio_stop_recording_direct(int recorder);
// Frame step: captured samples above a tenth of a second go to the scripts (subtype 73).
void Audio_PollRecorders();
// Stops and closes every recorder (shut-down).
void Audio_CloseRecorders();
