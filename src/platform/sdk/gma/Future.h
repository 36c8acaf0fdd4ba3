#pragma once
// The primary SDK's asynchronous result: pending until the SDK completes it, then an error
// code (kAdErrorCodeNone on success), a message and a result. Copies share one state.
// The completion callback runs on the thread that completes the future (the SDK's worker
// thread unless ad events are raised on the main thread), or at once on the caller's
// thread if the future is already complete when it is attached.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace fo::gma {

enum FutureStatus { kFutureStatusComplete, kFutureStatusPending, kFutureStatusInvalid };

template <typename T>
class Future;

namespace detail {

template <typename T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <typename T>
struct FutureState {
    std::mutex mutex;
    bool complete = false;
    int error = 0;
    std::string message;
    std::optional<Stored<T>> result;
    std::function<void(const Future<T>&)> onCompletion;
};

}  // namespace detail

template <typename T>
class Future {
public:
    using Callback = std::function<void(const Future<T>&)>;

    Future() = default;  // invalid: no operation behind it

    FutureStatus Status() const {
        if (!state_) {
            return kFutureStatusInvalid;
        }
        std::lock_guard lock(state_->mutex);
        return state_->complete ? kFutureStatusComplete : kFutureStatusPending;
    }
    int Error() const {
        return Read([](const auto& s) { return s.error; }, 0);
    }
    std::string ErrorMessage() const {
        return Read([](const auto& s) { return s.message; }, std::string());
    }
    // Null until complete. Stays valid while any copy of the future lives.
    const detail::Stored<T>* Result() const requires(!std::is_void_v<T>) {
        return Read([](const auto& s) { return s.result ? &*s.result : nullptr; },
                    static_cast<const detail::Stored<T>*>(nullptr));
    }

    // Replaces any callback attached before.
    void OnCompletion(Callback callback) const {
        if (!state_ || !callback) {
            return;
        }
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->complete) {
                state_->onCompletion = std::move(callback);
                return;
            }
        }
        callback(*this);
    }

    // SDK side: completes once; later calls are ignored.
    static Future Make() {
        Future f;
        f.state_ = std::make_shared<detail::FutureState<T>>();
        return f;
    }
    void Complete(int error, std::string message, detail::Stored<T> result = {}) const {
        Callback callback;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->complete) {
                return;
            }
            state_->complete = true;
            state_->error = error;
            state_->message = std::move(message);
            state_->result = std::move(result);
            callback = std::move(state_->onCompletion);
            state_->onCompletion = nullptr;
        }
        if (callback) {
            callback(*this);
        }
    }

private:
    template <typename Fn, typename R>
    R Read(Fn fn, R fallback) const {
        if (!state_) {
            return fallback;
        }
        std::lock_guard lock(state_->mutex);
        return state_->complete ? fn(*state_) : fallback;
    }

    std::shared_ptr<detail::FutureState<T>> state_;
};

}  // namespace fo::gma
