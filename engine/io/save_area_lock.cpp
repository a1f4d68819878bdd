#include "engine/io/save_area_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <thread>

#include "engine/io/io_state.h"
#include "engine/io/save_area_paths.h"

SaveLockFile::~SaveLockFile() {
    if (fd >= 0) ::close(fd);  // closing the only descriptor releases the lock
}

SaveLockTake save_lock_take(const std::string& path, std::chrono::milliseconds patience) {
    SaveLockFields& lock = g_io.save_lock;
    SaveLockTake take;
    if (lock.depth++ > 0 || path.empty()) return take;
    const std::string native = save_path_native(path.c_str());
    const int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return take;
    const auto give_up =
        std::chrono::steady_clock::now() + (lock.given_up ? std::chrono::milliseconds(0) : patience);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (std::chrono::steady_clock::now() >= give_up) {
            ::close(fd);
            take.without = true;
            take.first_without = !lock.given_up;
            lock.given_up = true;
            return take;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    lock.file.fd = fd;
    return take;
}

void save_lock_release() {
    SaveLockFields& lock = g_io.save_lock;
    if (lock.depth > 0) --lock.depth;
    if (lock.depth > 0 || lock.file.fd < 0) return;
    ::close(lock.file.fd);
    lock.file.fd = -1;
}

bool save_lock_first_loss_told() {
    if (g_io.save_lock.loss_told) return false;
    g_io.save_lock.loss_told = true;
    return true;
}
