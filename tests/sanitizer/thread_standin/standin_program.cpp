// The program's side, built with the thread sanitizer: one race of each kind, chosen by the
// argument. 1: in the library's own block; 2: the program writes memory the library's thread
// copied; 3: the program's code on the library's thread and on the main thread write one variable.
#include <cstdlib>

extern "C" {
void standin_wait();
void standin_own_block();
void standin_copy(const char* from);
void standin_call(void (*function)());
}

char g_bytes[64];
int g_count;

void count_on_library_thread() {
    g_count = 2;
}

int main(int argc, char** argv) {
    const int kind = argc > 1 ? std::atoi(argv[1]) : 0;
    if (kind == 1) standin_own_block();
    if (kind == 2) {
        standin_copy(g_bytes);
        standin_wait();
        for (char& byte : g_bytes) byte = 3;
    }
    if (kind == 3) {
        standin_call(count_on_library_thread);
        standin_wait();
        g_count = 1;
    }
    return 0;
}
