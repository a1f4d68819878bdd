#pragma once
// The sound back end: opens and closes the OpenAL device and context (freealut) and runs the
// legacy system's per-frame step.

class SoundHardware {
public:
    // Opens the default device and context; false when that fails (audio then stays silent).
    bool Init();
    // Shuts the new audio system down, then closes the device.
    void Quit();
    void Tick() {}
    bool IsOpen() const { return open_; }

private:
    bool open_ = false;
};
