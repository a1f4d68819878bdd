// Preloaded into a run of the program: the wall clock (clock_gettime's CLOCK_REALTIME and its
// coarse form, gettimeofday, time) steps by CLOCK_STEP_SECONDS in every thread right after that
// thread's first reading of it, as a clock set by hand or by a time service steps while the program
// runs: whatever a thread measures from the wall clock spans the step. The steady clock is left as
// it is.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>

typedef int (*clock_gettime_fn)(clockid_t, struct timespec*);

static clock_gettime_fn real_clock_gettime(void) {
    static clock_gettime_fn real = NULL;
    if (real == NULL) real = (clock_gettime_fn)dlsym(RTLD_NEXT, "clock_gettime");
    return real;
}

static long long step_seconds = 0;
static __thread int read_before = 0;

__attribute__((constructor)) static void clock_step_load(void) {
    const char* seconds = getenv("CLOCK_STEP_SECONDS");
    step_seconds = seconds != NULL ? atoll(seconds) : 0;
}

int clock_gettime(clockid_t clock, struct timespec* now) {
    const int result = real_clock_gettime()(clock, now);
    if (result == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE)) {
        if (read_before) now->tv_sec += step_seconds;
        read_before = 1;
    }
    return result;
}

int gettimeofday(struct timeval* now, void* zone) {
    struct timespec wall;
    const int result = clock_gettime(CLOCK_REALTIME, &wall);
    if (result == 0) {
        now->tv_sec = wall.tv_sec;
        now->tv_usec = wall.tv_nsec / 1000;
    }
    if (zone != NULL) {
        struct timezone* z = zone;
        z->tz_minuteswest = 0;
        z->tz_dsttime = 0;
    }
    return result;
}

time_t time(time_t* out) {
    struct timespec wall;
    clock_gettime(CLOCK_REALTIME, &wall);
    if (out != NULL) *out = wall.tv_sec;
    return wall.tv_sec;
}
