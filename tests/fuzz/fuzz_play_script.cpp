// Play scripts: the input as the text of a script, read as the play harness reads "-play" files.
#include <cstdint>
#include <string>

#include "engine/code/constants.h"
#include "engine/harness/play_script.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The input's bytes as words of scripts, so that most lines hold commands and their values.
std::string AsWords(const uint8_t* data, size_t size) {
    static const char* const kWords[] = {
        "\n",        "\n30 ",      "\n1 ",   "press ",       "release ", "pad ",      "button ",
        "axis ",     "type ",      "watch ", "room ",        "set ",     "end ",      "vk_left ",
        "gp_face1 ", "gp_axislv ", "0 ",     "1 ",           "-1 ",      "4 ",        "9223372036854775808 ",
        "1.5 ",      "-0.5 ",      "nan ",   "up ",          "down ",    "global.x ", "obj_player.x ",
        "a[2,3] ",   "rm_menu ",   "# ",     "\xEF\xBB\xBF", "\r\n",     "z ",        "1e308 ",
        "inf "};
    return fuzz::as_words(data, size, kWords);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (constant_find("vk_left") == nullptr) constants_register_builtin();
    const std::string text(reinterpret_cast<const char*>(data), size);
    PlayScript script;
    std::string error;
    PlayScript_Parse(text, "fuzz.play", &script, &error);
    // The same lines behind a valid first line, so that a bad line is met after a good one.
    PlayScript_Parse("1 press vk_left\n" + text, "fuzz.play", &script, &error);
    PlayScript_Parse("1 " + AsWords(data, size), "fuzz.play", &script, &error);
    return 0;
}
