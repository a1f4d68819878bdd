#include "engine/io/save_area_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/io/io_reset.h"
#include "engine/io/io_state.h"
#include "tests/engine/io/save_area_fixture.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Another holder of the lock file: its own open file, as another process has.
class OtherHolder {
public:
    explicit OtherHolder(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {}
    ~OtherHolder() {
        if (fd_ >= 0) ::close(fd_);
    }
    OtherHolder(const OtherHolder&) = delete;
    OtherHolder& operator=(const OtherHolder&) = delete;
    bool take() { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }
    void let_go() { ::flock(fd_, LOCK_UN); }

private:
    int fd_;
};

class SaveAreaLock : public SaveAreaTest {
protected:
    void SetUp() override {
        SaveAreaTest::SetUp();
        io_state_reset();
        std::filesystem::create_directories(save_);
        native_ = save_ + "/save.lock";
        // As the game builds it.
        path_ = save_ + "\\save.lock";
    }
    void TearDown() override {
        io_state_reset();
        SaveAreaTest::TearDown();
    }
    // True when a holder of its own could take the lock now (and lets it go again).
    bool free_for_another() { return OtherHolder(native_).take(); }

    std::string native_;
    std::string path_;
};

TEST_F(SaveAreaLock, ATakeHoldsTheFileTillItsReleaseAndNestedTakesTakeNothingMore) {
    EXPECT_FALSE(save_lock_take(path_, milliseconds(50)).without);
    EXPECT_TRUE(std::filesystem::is_regular_file(native_));
    EXPECT_FALSE(free_for_another());
    EXPECT_FALSE(save_lock_take(path_, milliseconds(50)).without);
    save_lock_release();
    EXPECT_FALSE(free_for_another()) << "the outer take still holds it";
    save_lock_release();
    EXPECT_TRUE(free_for_another());
    // Without a save folder a take nests and holds nothing.
    std::filesystem::remove(native_);
    EXPECT_FALSE(save_lock_take("", milliseconds(50)).without);
    save_lock_release();
    EXPECT_FALSE(std::filesystem::exists(native_));
}

TEST_F(SaveAreaLock, ATakeWhileAnotherHoldsItWaitsOutItsPatienceOnceARun) {
    OtherHolder other(native_);
    ASSERT_TRUE(other.take());
    Clock::time_point began = Clock::now();
    const SaveLockTake first = save_lock_take(path_, milliseconds(60));
    EXPECT_GE(Clock::now() - began, milliseconds(60));
    EXPECT_TRUE(first.without);
    EXPECT_TRUE(first.first_without);
    save_lock_release();
    // Every later take of the run tries once: a long patience is not waited.
    began = Clock::now();
    const SaveLockTake second = save_lock_take(path_, std::chrono::seconds(30));
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(10));
    EXPECT_TRUE(second.without);
    EXPECT_FALSE(second.first_without);
    save_lock_release();
    EXPECT_TRUE(save_lock_first_loss_told());
    EXPECT_FALSE(save_lock_first_loss_told());
    // Once the other lets go, a take holds it again.
    other.let_go();
    EXPECT_FALSE(save_lock_take(path_, milliseconds(50)).without);
    EXPECT_FALSE(free_for_another());
    save_lock_release();
    EXPECT_TRUE(free_for_another());
}

TEST_F(SaveAreaLock, AResetLetsTheFileGoAndStartsTheRunAfresh) {
    {
        OtherHolder other(native_);
        ASSERT_TRUE(other.take());
        EXPECT_TRUE(save_lock_take(path_, milliseconds(20)).first_without);
        save_lock_release();
        EXPECT_TRUE(save_lock_first_loss_told());
    }
    EXPECT_FALSE(save_lock_take(path_, milliseconds(50)).without);
    EXPECT_FALSE(save_lock_take(path_, milliseconds(50)).without);
    EXPECT_FALSE(free_for_another());

    io_state_reset();

    EXPECT_TRUE(free_for_another()) << "the reset closes the held file";
    // Nothing nests any more, and the run has neither waited out a take nor told a loss.
    EXPECT_FALSE(save_lock_take(path_, milliseconds(50)).without);
    EXPECT_FALSE(free_for_another());
    save_lock_release();
    EXPECT_TRUE(free_for_another());
    OtherHolder other(native_);
    ASSERT_TRUE(other.take());
    EXPECT_TRUE(save_lock_take(path_, milliseconds(20)).first_without);
    save_lock_release();
    EXPECT_TRUE(save_lock_first_loss_told());
}

}  // namespace
