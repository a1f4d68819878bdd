// The save files' line cipher: RC4 over the character codes of one line, then Base64. Every call
// starts afresh from the key, so a given line and key always give the same cipher text. It hides
// the files' content from casual editing; it is not protection.

#include <cstdint>
#include <string>

#include "game/common/game_code.h"

namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The RC4 key stream of one call.
class KeyStream {
public:
    explicit KeyStream(const ScriptValue& key) {
        const int length = int(game::real_of(string_length(key)));
        uint8_t key_bytes[256];
        for (int p = 0; p < length && p < 256; ++p)
            key_bytes[p] = uint8_t(int64_t(game::real_of(call(builtin_fn::ord, string_char_at(key, p + 1)))));
        for (int x = 0; x < 256; ++x) s_[x] = uint8_t(x);
        int j = 0;
        for (int i = 0; i < 256; ++i) {
            j = (j + s_[i] + (length > 0 ? key_bytes[i % length] : 0)) & 255;
            std::swap(s_[i], s_[j]);
        }
    }

    int next() {
        i_ = (i_ + 1) & 255;
        j_ = (j_ + s_[i_]) & 255;
        std::swap(s_[i_], s_[j_]);
        return s_[(s_[i_] + s_[j_]) & 255];
    }

private:
    uint8_t s_[256];
    int i_ = 0, j_ = 0;
};

// The code of character k (from 0) as the engine's string built-ins decode it.
int64_t code_at(const ScriptValue& text, int k) {
    return int64_t(game::real_of(call(builtin_fn::ord, string_char_at(text, k + 1))));
}

}  // namespace

// scr_encrypt(text, key): the Base64 text of the enciphered character codes.
GAME_SCRIPT(scr_encrypt) {
    const ScriptValue text = argument[0];
    KeyStream stream(argument[1]);
    const int n = int(game::real_of(string_length(text)));
    std::string out, padding;
    for (int g = 0; g < n; g += 3) {
        int64_t b[3] = {0, 0, 0};
        const int have = n - g < 3 ? n - g : 3;
        for (int k = 0; k < have; ++k) b[k] = code_at(text, g + k) ^ stream.next();
        // A code above 255 is outside the cipher: its digit can pass 63 and is then not written.
        const int64_t digits[4] = {b[0] >> 2, ((b[0] & 3) << 4) | (b[1] >> 4),
                                   ((b[1] & 15) << 2) | (b[2] >> 6), b[2] & 63};
        for (int d = 0; d < 4; ++d) {
            if (d >= 2 && d > have) {
                padding += '=';
                continue;
            }
            if (digits[d] >= 0 && digits[d] < 64) out += kAlphabet[digits[d]];
        }
    }
    return (out + padding).c_str();
}

// scr_decrypt(text, key): the plain text; characters outside the alphabet count as -1.
GAME_SCRIPT(scr_decrypt) {
    ScriptValue text = argument[0];
    KeyStream stream(argument[1]);
    const int m = int(game::real_of(string_length(text)));
    int padded = m;
    while (padded % 4 != 0) {
        text = text + "=";
        ++padded;
    }
    // Built up in place: a long line deciphers in time linear in its length.
    std::string plain;
    for (int g = 0; g < m; g += 4) {
        int64_t d[4];
        for (int k = 0; k < 4; ++k)
            d[k] = int64_t(game::real_of(
                       call(builtin_fn::string_pos, string_char_at(text, g + k + 1), kAlphabet))) -
                   1;
        int64_t values[3];
        int count = 0;
        values[count++] = ((d[0] & 63) << 2) | (d[1] >> 4);
        if (d[2] >= 0) values[count++] = ((d[1] & 15) << 4) | (d[2] >> 2);
        if (d[3] >= 0) values[count++] = ((d[2] & 3) << 6) | d[3];
        for (int k = 0; k < count; ++k) {
            const ScriptValue character = call(builtin_fn::chr, double(values[k] ^ stream.next()));
            if (const char* bytes = value_get_text(&character)) plain += bytes;
        }
    }
    return plain.c_str();
}
