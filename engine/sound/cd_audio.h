#pragma once
// CD audio through media control command strings on the device "cdaudio", and MCI_command. They
// work whether or not audio is off; without a drive every query answers 0 or false.

#include <string>

void cd_init_direct();
bool cd_present_direct();
int cd_number_direct();
bool cd_playing_direct();
bool cd_paused_direct();
int cd_track_direct();
int cd_length_direct();
int cd_track_length_direct(int track);
int cd_position_direct();
int cd_track_position_direct();
void cd_play_direct(int first, int last);
void cd_stop_direct();
void cd_pause_direct();
void cd_resume_direct();
void cd_set_position_direct(int milliseconds);
void cd_set_track_position_direct(int milliseconds);
void cd_open_door_direct();
void cd_close_door_direct();
std::string MCI_command_direct(const char* command);
