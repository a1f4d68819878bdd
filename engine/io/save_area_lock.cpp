#include "engine/io/save_area_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

#include <thread>

#include "engine/io/io_state.h"
#include "engine/io/save_area_paths.h"

namespace {

// A descriptor to lock the save area by: the lock file; read-only where it cannot be written (another
// account's) or is a folder; the folder it lies in where the lock file cannot be opened at all (a
// symbolic link). Every copy facing the same save folder takes the same one. -1, with the reason the
// lock file could not be opened, when there is none.
int open_lock(const std::string& native, int* reason) {
    int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) return fd;
    *reason = errno;
    const size_t slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

SaveLockTake save_lock_take(const std::string& path, std::chrono::milliseconds patience) {
    SaveLockFields& lock = g_io.save_lock;
    SaveLockTake take;
    if (lock.depth++ > 0 || path.empty()) return take;
    const std::string native = save_path_native(path.c_str());
    int reason = 0;
    const int fd = open_lock(native, &reason);
    if (fd < 0) {
        take.unlocked = true;
        take.first_unlocked = !lock.unlocked_told;
        take.reason = reason;
        lock.unlocked_told = true;
        return take;
    }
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

bool save_lock_held() {
    return g_io.save_lock.file.fd >= 0;
}

bool save_lock_first_bare_rename_told() {
    if (g_io.save_lock.bare_rename_told) return false;
    g_io.save_lock.bare_rename_told = true;
    return true;
}
