#pragma once
// The workstation's run lock held as another run would hold it.

#include "activation/run_lock.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// Holds the run lock on a thread of its own until the guard goes, as another
// process would: the lock belongs to the thread that took it.
class LockHeldElsewhere {
public:
    LockHeldElsewhere() : holder_([this] { Hold(); }) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return taken_.has_value(); });
    }
    ~LockHeldElsewhere() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            release_ = true;
        }
        changed_.notify_all();
        holder_.join();
    }
    bool Taken() const { return *taken_; }

private:
    void Hold() {
        auto runLock = RunLock::TryTake();
        std::unique_lock<std::mutex> lock(mutex_);
        taken_ = runLock.has_value();
        changed_.notify_all();
        changed_.wait(lock, [this] { return release_; });
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<bool> taken_;
    bool release_ = false;
    std::thread holder_;
};
