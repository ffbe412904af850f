// The battle logic thread's stand-in: ticks as the battle's does (Sleep(1),
// Sleep(8), then the measured time since the last tick) and runs the jobs
// posted to it before its next tick, so that effects are made on the
// thread that updates the list.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace effectviewer {

class UpdateThread {
public:
    using Tick = std::function<void(float dt)>;

    // Starts ticking at once.
    explicit UpdateThread(Tick tick);
    // Stops after the tick in progress and joins.
    ~UpdateThread();
    UpdateThread(const UpdateThread&) = delete;
    UpdateThread& operator=(const UpdateThread&) = delete;

    // Runs job on the thread before its next tick and returns once that
    // tick is done.
    void run(std::function<void()> job);

private:
    void loop();

    Tick tick_;
    std::mutex mutex_;
    std::condition_variable ticked_;
    std::vector<std::function<void()>> jobs_;
    uint64_t ticks_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace effectviewer
