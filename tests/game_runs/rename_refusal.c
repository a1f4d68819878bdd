// Preloaded into runs of the program to act as a file system that refuses what renameat2 asks of
// it: RENAME_REFUSE=exchange answers EINVAL to RENAME_EXCHANGE, RENAME_REFUSE=flags to every flag
// (a renameat2 without flags still goes through), RENAME_REFUSE=every EIO to every renameat2. With
// RENAME_KILL_AFTER_EXCHANGE naming a file, the process kills itself right after an exchange made
// while that file exists. With RENAME_STOP_BEFORE naming part of a path, the process stops itself
// (SIGSTOP) once, before the first renameat2 of a path holding it. With LOCK_ALWAYS_HELD set, every lock a flock asks for is held by another
// process, as for a copy that waits out another's lock.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags) {
    static int (*real)(int, const char*, int, const char*, unsigned int);
    if (real == NULL)
        real = (int (*)(int, const char*, int, const char*, unsigned int))dlsym(RTLD_NEXT, "renameat2");
    static int stopped;
    const char* stop = getenv("RENAME_STOP_BEFORE");
    if (stop != NULL && !stopped && strstr(oldpath, stop) != NULL) {
        stopped = 1;
        raise(SIGSTOP);
    }
    const char* refuse = getenv("RENAME_REFUSE");
    if (refuse != NULL && strcmp(refuse, "every") == 0) {
        errno = EIO;
        return -1;
    }
    if (refuse != NULL && flags != 0 &&
        (strcmp(refuse, "flags") == 0 ||
         (strcmp(refuse, "exchange") == 0 && (flags & RENAME_EXCHANGE) != 0))) {
        errno = EINVAL;
        return -1;
    }
    const int result = real(olddirfd, oldpath, newdirfd, newpath, flags);
    const char* mark = getenv("RENAME_KILL_AFTER_EXCHANGE");
    if (result == 0 && (flags & RENAME_EXCHANGE) != 0 && mark != NULL && access(mark, F_OK) == 0)
        raise(SIGKILL);
    return result;
}

int flock(int fd, int operation) {
    static int (*real)(int, int);
    if (real == NULL) real = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
    if (getenv("LOCK_ALWAYS_HELD") != NULL && (operation & (LOCK_EX | LOCK_SH)) != 0) {
        errno = EWOULDBLOCK;
        return -1;
    }
    return real(fd, operation);
}
