#pragma once
// Whether the video subsystem is up, so that window events can be pumped.

bool video_ready();
