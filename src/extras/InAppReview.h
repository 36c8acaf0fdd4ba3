#pragma once
// The store's in-app review: ask the store for a review flow, launch it with what the store
// returned, and wait for each step by polling the manager once a frame. Whether the store
// shows its dialog is its own decision; nothing is stored and the player is told nothing
// either way. Failures end the review with a diagnostic line only.

#include "extras/ReviewClient.h"
#include "platform/engine/Component.h"

#include <memory>
#include <string>

class InAppReview : public fo::Component {
public:
    // Where review managers come from (SandboxReviewClients(sdk.Review()) in the game).
    void SetReviewClients(ReviewClientFactory factory) { clients_ = std::move(factory); }

    // A control wired in a scene. Every call runs a review of its own, each with its own
    // manager, so a second tap while one runs cannot pull the first one's manager away.
    void ShowInAppReview();

    std::string TypeName() const override { return "InAppReview"; }

private:
    fo::Routine RequestAndLaunchReview();
    // Polls once a frame while `pending` is the status; the error the manager reports.
    fo::Routine WaitWhilePending(const ReviewClient& client, fo::review::ReviewStatus pending,
                                 fo::review::ReviewErrorCode& error,
                                 fo::review::ReviewStatus& status);

    ReviewClientFactory clients_;
};
