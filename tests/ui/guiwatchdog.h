// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace zephran::test {

// While it lives, a thread of its own asks the GUI thread to answer (a queued call) whenever
// the last question was answered, and looks every 50 ms. When a question stays unanswered for
// longer than `bound` the GUI thread is stuck: stuck() turns true for good and `onStuck` runs
// once, on the watchdog's thread (to free what the GUI thread waits on, so that the test can
// go on to fail). The GUI thread answers whenever it runs its event loop, as it does in
// QTest::qWait and qWaitFor; the bound is a generous one, never a measure of speed.
class GuiWatchdog {
public:
    explicit GuiWatchdog(std::chrono::milliseconds bound, std::function<void()> onStuck = {})
        : state_(std::make_shared<State>()) {
        thread_ = std::thread([state = state_, bound, onStuck = std::move(onStuck)] {
            using Clock = std::chrono::steady_clock;
            Clock::time_point asked{};
            std::unique_lock lock(state->mutex);
            while (!state->ending) {
                if (!state->waiting) {
                    state->waiting = true;
                    asked = Clock::now();
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(),
                        [state] {
                            const std::lock_guard answered(state->mutex);
                            state->waiting = false;
                        },
                        Qt::QueuedConnection);
                } else if (!state->stuck && Clock::now() - asked > bound) {
                    state->stuck = true;
                    if (onStuck) {
                        lock.unlock();
                        onStuck();
                        lock.lock();
                    }
                }
                state->wake.wait_for(lock, std::chrono::milliseconds(50));
            }
        });
    }
    ~GuiWatchdog() {
        {
            const std::lock_guard lock(state_->mutex);
            state_->ending = true;
        }
        state_->wake.notify_all();
        thread_.join();
    }
    GuiWatchdog(const GuiWatchdog&) = delete;
    GuiWatchdog& operator=(const GuiWatchdog&) = delete;

    bool stuck() const { return state_->stuck; }

private:
    // Shared with the questions still queued, which may be answered after the watchdog is gone.
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        bool waiting = false;
        bool ending = false;
        std::atomic<bool> stuck{false};
    };
    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace zephran::test
