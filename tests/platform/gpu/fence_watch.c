// Preloaded into a drawn run of the program: after each condition broadcast of a thread other than
// the main one it waits FENCE_WATCH_DELAY_US microseconds, so that a rasteriser thread that has
// signalled a fence holds its lock far longer than it would, and it says on standard error
// "fence watch: lock destroyed while another thread holds it" for each mutex destroyed while a
// thread other than the destroying one holds it. It also counts the broadcasts of the software
// driver's rasteriser threads (each thread broadcasts once at the end of each scene), which
// fence_watch_rasteriser_broadcasts() returns.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

static atomic_long g_rasteriser_broadcasts;

static int CurrentThread(void) {
    return (int)syscall(SYS_gettid);
}

long fence_watch_rasteriser_broadcasts(void) {
    return atomic_load(&g_rasteriser_broadcasts);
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
    const int main_thread = CurrentThread() == getpid();
    if (!main_thread) {
        // Counted before the waiter can wake: once the fence is seen signalled, its broadcasts are.
        char name[16] = "";
        if (pthread_getname_np(pthread_self(), name, sizeof name) == 0 && strncmp(name, "llvmpipe", 8) == 0)
            atomic_fetch_add(&g_rasteriser_broadcasts, 1);
    }
    const int result = broadcast(cond);
    if (delay > 0 && !main_thread) usleep((useconds_t)delay);
    return result;
}
