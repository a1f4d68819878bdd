/*
 * Drives the CD device by sending text commands to the Windows media control interface and parsing
 * the text it answers. Apart from cd_init_direct, which closes the device first, each cd_ function
 * begins by opening it, and those that need a disc then ask whether media is present. Answers land
 * in one shared buffer in g_sound. The device's time format is state that outlives a call:
 * functions working in milliseconds switch it and put tmsf (track:minute:second:frame) back before
 * returning.
 */
#include "engine/sound/cd_audio.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/sound/sound_state.h"
#include "platform/mci/mci.h"

namespace {

// The returned pointer is the shared answer buffer, so the next Send overwrites it; parse the text
// before sending again. The call's error code is dropped, leaving callers only the text to judge
// by.
const char* Send(const char* command) {
    mciSendStringA(command, g_sound.cd_answer, sizeof(g_sound.cd_answer));
    return g_sound.cd_answer;
}

void Open() {
    Send("open cdaudio");
}

bool media_present() {
    return std::strcmp(Send("status cdaudio media present"), "true") == 0;
}

// Two digits of a tt:mm:ss:ff answer starting at a 0-based index; 0 when the answer is too short.
int two_digits(const char* answer, size_t start) {
    if (std::strlen(answer) <= start + 1) return 0;
    char digits[3] = {answer[start], answer[start + 1], 0};
    return std::atoi(digits);
}

}  // namespace

void cd_init_direct() {
    Send("close cdaudio");
    Open();
}

bool cd_present_direct() {
    Open();
    return media_present();
}

int cd_number_direct() {
    Open();
    if (!media_present()) return 0;
    return std::atoi(Send("status cdaudio number of tracks"));
}

bool cd_playing_direct() {
    Open();
    if (!media_present()) return false;
    return std::strcmp(Send("status cdaudio mode"), "playing") == 0;
}

bool cd_paused_direct() {
    Open();
    if (!media_present()) return false;
    const char* mode = Send("status cdaudio mode");
    // A stopped disc counts as paused too.
    return std::strcmp(mode, "paused") == 0 || std::strcmp(mode, "stopped") == 0;
}

int cd_track_direct() {
    Open();
    Send("set cdaudio time format tmsf wait");
    if (!media_present()) return 0;
    const char* answer = Send("status cdaudio position");
    // An empty answer yields an empty string, hence 0; otherwise the first two characters are the
    // track.
    char digits[3] = {answer[0], answer[0] ? answer[1] : char(0), 0};
    return std::atoi(digits);
}

int cd_length_direct() {
    Open();
    Send("set cdaudio time format ms wait");
    int length = 0;
    if (media_present()) length = std::atoi(Send("status cdaudio length wait"));
    Send("set cdaudio time format tmsf wait");
    return length;
}

int cd_track_length_direct(int track) {
    Open();
    // Without a disc cd_number_direct gives 0, so this also rejects every track then.
    if (track < 1 || track > cd_number_direct()) return 0;
    Send("set cdaudio time format milliseconds wait");
    int length = 0;
    if (media_present()) {
        char command[64];
        std::snprintf(command, sizeof(command), "status cdaudio length track %d", track);
        length = std::atoi(Send(command));
    }
    Send("set cdaudio time format tmsf wait");
    return length;
}

int cd_position_direct() {
    Open();
    Send("set cdaudio time format milliseconds wait");
    int position = 0;
    if (media_present()) position = std::atoi(Send("status cdaudio position"));
    Send("set cdaudio time format tmsf wait");
    return position;
}

int cd_track_position_direct() {
    Open();
    Send("set cdaudio time format tmsf wait");
    if (!media_present()) return 0;
    const char* answer = Send("status cdaudio position");
    int minutes = two_digits(answer, 3);
    int seconds = two_digits(answer, 6);
    // Answer "02:01:30:00" gives 1 minute and 30 seconds, so 90000; the frames are ignored.
    return (minutes * 60 + seconds) * 1000;
}

void cd_play_direct(int first, int last) {
    Open();
    if (!media_present()) return;
    Send("set cdaudio time format tmsf wait");
    if (last < first) return;
    if (first < 1) first = 1;
    char command[64];
    if (last < cd_number_direct()) {
        // In tmsf a bare number means the start of that track, so the end is last + 1 to hear last
        // in full: 2 to 4 of 10 tracks sends "from 2 to 5". The final track has no successor and
        // plays without an end.
        std::snprintf(command, sizeof(command), "play cdaudio from %d to %d", first, last + 1);
    } else {
        std::snprintf(command, sizeof(command), "play cdaudio from %d", first);
    }
    Send(command);
}

void cd_stop_direct() {
    Open();
    if (media_present()) Send("stop cdaudio");
}

void cd_pause_direct() {
    Open();
    if (media_present()) Send("pause cdaudio");
}

void cd_resume_direct() {
    Open();
    if (media_present()) Send("play cdaudio");
}

void cd_set_position_direct(int milliseconds) {
    Open();
    if (!media_present()) return;
    Send("set cdaudio time format milliseconds wait");
    char command[64];
    // Asking for the mode leaves the time format alone, so the number is still read as
    // milliseconds. A disc that is not playing is only moved.
    std::snprintf(command, sizeof(command),
                  cd_playing_direct() ? "play cdaudio from %d" : "seek cdaudio to %d", milliseconds);
    Send(command);
    Send("set cdaudio time format tmsf");
}

void cd_set_track_position_direct(int milliseconds) {
    Open();
    if (!media_present()) return;
    int track = cd_track_direct();
    if (track <= 0) return;
    char position[48];
    // Track 3 at 95000 ms becomes "3:1:35"; parts of a second are lost.
    std::snprintf(position, sizeof(position), "%d:%d:%d", track, milliseconds / 60000,
                  (milliseconds % 60000) / 1000);
    Send("set cdaudio time format tmsf wait");
    char command[96];
    std::snprintf(command, sizeof(command), "%s%s",
                  cd_playing_direct() ? "play cdaudio from " : "seek cdaudio to ", position);
    Send(command);
    Send("set cdaudio time format tmsf");
}

void cd_open_door_direct() {
    Open();
    Send("set cdaudio door open");
}

void cd_close_door_direct() {
    Open();
    Send("set cdaudio door closed");
}

std::string MCI_command_direct(const char* command) {
    // A local buffer keeps script commands out of the shared one.
    char answer[256] = {};
    mciSendStringA(command ? command : "", answer, sizeof(answer) - 1);
    return answer;
}
