#include "engine/sound/sound_hardware.h"

#include <AL/alut.h>

#include "engine/base/diagnostic_output.h"
#include "engine/sound/audio_main.h"

bool SoundHardware::Init() {
    if (open_) return true;
    if (!alutInit(nullptr, nullptr)) {
        DiagnosticOutput("alutInit failed: %s\n", alutGetErrorString(alutGetError()));
        return false;
    }
    open_ = true;
    return true;
}

void SoundHardware::Quit() {
    Audio_Shutdown();
    if (open_) {
        alutExit();
        open_ = false;
    }
}
