// Preloaded into a drawn run of the program: after each condition broadcast of a thread other than
// the main one it waits FENCE_WATCH_DELAY_US microseconds, so that a rasteriser thread that has
// signalled a fence holds its lock far longer than it would, and it says on standard error
// "fence watch: lock destroyed while another thread holds it" for each mutex destroyed while a
// thread other than the destroying one holds it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

static int CurrentThread(void) {
    return (int)syscall(SYS_gettid);
}

int pthread_mutex_destroy(pthread_mutex_t* mutex) {
    static int (*destroy)(pthread_mutex_t*);
    if (destroy == NULL) destroy = (int (*)(pthread_mutex_t*))dlsym(RTLD_NEXT, "pthread_mutex_destroy");
    const int owner = mutex->__data.__owner;
    if (mutex->__data.__lock != 0 && owner != 0 && owner != CurrentThread()) {
        static const char kSaid[] = "fence watch: lock destroyed while another thread holds it\n";
        (void)!write(2, kSaid, sizeof kSaid - 1);
    }
    return destroy(mutex);
}

int pthread_cond_broadcast(pthread_cond_t* cond) {
    static int (*broadcast)(pthread_cond_t*);
    static int delay = -1;
    if (broadcast == NULL)
        broadcast = (int (*)(pthread_cond_t*))dlvsym(RTLD_NEXT, "pthread_cond_broadcast", "GLIBC_2.3.2");
    if (delay < 0) {
        const char* text = getenv("FENCE_WATCH_DELAY_US");
        delay = text != NULL ? atoi(text) : 0;
    }
    const int result = broadcast(cond);
    if (delay > 0 && CurrentThread() != getpid()) usleep((useconds_t)delay);
    return result;
}
