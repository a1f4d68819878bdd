// A library built without the thread sanitizer, with a thread of its own, standing in for the
// system libraries the suppressions name. It orders its thread against its caller by a plain flag,
// which the sanitizer cannot see.
#include <pthread.h>
#include <stdlib.h>
#include <string.h>

struct fence {
    pthread_mutex_t mutex;
    pthread_cond_t done;
    char bytes[64];
};

static volatile int finished;
static struct fence* held;
static const char* source;
static char copy[64];
static void (*callback)(void);

// Kept from being turned into plain stores: the copies go through the sanitizer's interceptors.
static size_t opaque(size_t n) {
    __asm__ volatile("" : "+r"(n));
    return n;
}

static void* signal_fence(void* unused) {
    (void)unused;
    pthread_mutex_lock(&held->mutex);
    memset(held->bytes, 1, opaque(sizeof held->bytes));
    pthread_cond_broadcast(&held->done);
    pthread_mutex_unlock(&held->mutex);
    finished = 1;
    return 0;
}

static void* read_source(void* unused) {
    (void)unused;
    memcpy(copy, source, opaque(sizeof copy));
    finished = 1;
    return 0;
}

static void* run_callback(void* unused) {
    (void)unused;
    callback();
    finished = 1;
    return 0;
}

static void start(void* (*body)(void*)) {
    pthread_t thread;
    finished = 0;
    pthread_create(&thread, 0, body, 0);
    pthread_detach(thread);
}

void standin_wait(void) {
    while (!finished) {
    }
}

// The library's own block: its thread locks and signals it, the caller's thread frees it.
void standin_own_block(void) {
    held = calloc(1, sizeof *held);
    pthread_mutex_init(&held->mutex, 0);
    pthread_cond_init(&held->done, 0);
    start(signal_fence);
    standin_wait();
    free(held);
}

// The caller's memory copied on the library's thread.
void standin_copy(const char* from) {
    source = from;
    start(read_source);
}

// The caller's code run on the library's thread.
void standin_call(void (*function)(void)) {
    callback = function;
    start(run_callback);
}
