#pragma once
// The one long-lived thread on which the primary network raises its callbacks unless told
// to raise them on the main thread, as the SDK does on a phone. Jobs run in the order
// posted. Stop (or destruction) discards what has not started and joins, so no job runs
// once the owner is gone.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace fo::sandbox {

class CallbackWorker {
public:
    using Job = std::function<void()>;

    CallbackWorker();
    ~CallbackWorker();
    CallbackWorker(const CallbackWorker&) = delete;
    CallbackWorker& operator=(const CallbackWorker&) = delete;

    // Any thread. Ignored after Stop.
    void Post(Job job);
    // Blocks until every job posted so far (and any they posted) has run. Not from a job.
    void WaitIdle();
    // Discards waiting jobs, lets a running one finish, joins. Idempotent.
    void Stop();

    bool IsWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool running_ = false;  // a job is executing
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace fo::sandbox
