#pragma once
// The store's in-app review manager as the review routine drives it. One client serves one
// review: it is made at each request and goes when the routine ends. The store's own SDK
// sits behind SandboxReviewClient; tests may put a scripted client in its place.

#include "platform/sdk/review/ReviewManager.h"
#include "platform/sdk/review/ReviewTypes.h"

#include <functional>
#include <memory>

class ReviewClient {
public:
    virtual ~ReviewClient() = default;
    virtual fo::review::ReviewErrorCode Init() = 0;
    virtual fo::review::ReviewErrorCode RequestReviewFlow() = 0;
    virtual fo::review::ReviewErrorCode LaunchReviewFlow() = 0;
    // The error of the running or last operation, and its status.
    virtual fo::review::ReviewErrorCode GetReviewStatus(fo::review::ReviewStatus& status) const = 0;
};

using ReviewClientFactory = std::function<std::unique_ptr<ReviewClient>()>;

class SandboxReviewClient final : public ReviewClient {
public:
    explicit SandboxReviewClient(fo::review::ReviewStore& store) : manager_(store) {}
    ~SandboxReviewClient() override { manager_.Destroy(); }

    fo::review::ReviewErrorCode Init() override { return manager_.Init(); }
    fo::review::ReviewErrorCode RequestReviewFlow() override {
        return manager_.RequestReviewFlow();
    }
    fo::review::ReviewErrorCode LaunchReviewFlow() override { return manager_.LaunchReviewFlow(); }
    fo::review::ReviewErrorCode GetReviewStatus(fo::review::ReviewStatus& status) const override {
        return manager_.GetReviewStatus(status);
    }

private:
    fo::review::ReviewManager manager_;
};

// Clients of the sandbox store; `store` must outlive every review it serves.
inline ReviewClientFactory SandboxReviewClients(fo::review::ReviewStore& store) {
    return [&store] { return std::make_unique<SandboxReviewClient>(store); };
}
