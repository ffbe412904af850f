/*
 * Runs the tick on a thread of its own: run() queues jobs under the mutex, and loop() swaps the
 * queue out, works through it unlocked, counts the tick and wakes the waiters.
 */
#include "UpdateThread.h"

#include <windows.h>

namespace effectviewer {

// thread_ is declared last, so the loop starts with the other members built.
UpdateThread::UpdateThread(Tick tick) : tick_(std::move(tick)), thread_([this] { loop(); }) {}

UpdateThread::~UpdateThread() {
    {
        std::lock_guard<std::mutex> locked(mutex_);
        stop_ = true;
    }
    thread_.join();
}

void UpdateThread::run(std::function<void()> job) {
    std::unique_lock<std::mutex> locked(mutex_);
    jobs_.push_back(std::move(job));
    // The job runs at the start of the tick after the one in progress.
    const uint64_t done = ticks_ + 2;
    // With ticks_ at 7 this waits for 9: tick 8 may already have taken its jobs.
    ticked_.wait(locked, [&] { return ticks_ >= done || stop_; });
}

void UpdateThread::loop() {
    DWORD last = timeGetTime();
    for (;;) {
        Sleep(1);
        Sleep(8);
        std::vector<std::function<void()>> jobs;
        {
            std::lock_guard<std::mutex> locked(mutex_);
            if (stop_) break;
            jobs.swap(jobs_);
        }
        const DWORD now = timeGetTime();
        const float dt = static_cast<float>(now - last) / 1000.f;
        last = now;
        for (auto& job : jobs) job();
        tick_(dt);
        {
            std::lock_guard<std::mutex> locked(mutex_);
            ++ticks_;
        }
        ticked_.notify_all();
    }
    ticked_.notify_all();
}

}  // namespace effectviewer
