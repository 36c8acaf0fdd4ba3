// Commands that steer the SDK sandboxes: ad fill and faults, closing and watching
// full-screen ads, the consent region and answer, and what the analytics file holds.

#include "automation/Driver.h"
#include "platform/sdk/SdkSandbox.h"
#include "platform/sdk/sandbox/AdFormat.h"
#include "platform/sdk/sandbox/SandboxConfig.h"

namespace fo::automation {
namespace {

// Looked up on each call, so commands can be registered before a sandbox exists. The callers test
// for null and fail the line with a message.
SdkSandbox* Sdk(Driver& d) {
    return d.engine().services().Get<SdkSandbox>();
}

// Runs a sandbox call that answers with an optional error. The words were checked before, so
// an error here is the sandbox's state refusing (no ad on screen, no form to answer).
template <typename Call>
Outcome WithSdk(Driver& d, Call&& call) {
    SdkSandbox* sdk = Sdk(d);
    if (!sdk) {
        return Outcome::Fail("no SDK sandbox is running");
    }
    // A value here is the reason for a refusal, and no value means success, the reverse of how an
    // optional result usually reads.
    if (std::optional<std::string> error = call(*sdk)) {
        return Outcome::Fail(*error);
    }
    return Outcome::Ok();
}

// The sandbox's settings take the same words whatever the game does, so a scratch copy of
// them tells whether a line's words are ones they take.
template <typename Set>
LineCheck SettingWords(Set set) {
    // set is captured by value because the returned check outlives this function's parameter. Each
    // check starts from a fresh scratch, so earlier lines have no influence and the running
    // sandbox is not touched.
    return [set](Driver&, const Args& a) {
        sandbox::SandboxConfig scratch;
        return set(scratch, a);
    };
}

std::optional<std::string> CheckAdFormatWord(const std::string& word) {
    auto format = sandbox::ParseAdFormat(word);
    // Native is a format the parser knows, but it is refused here with the same message as an
    // unknown word.
    if (!format || *format == sandbox::AdFormat::Native) {
        return "unknown ad format " + word;
    }
    return std::nullopt;
}

std::optional<std::string> CheckWatchWord(const std::string& word) {
    auto outcome = sandbox::ParseWatchOutcome(word);
    // The parser can also yield Unknown, which is an outcome but not one a script may ask for.
    if (!outcome || *outcome == sandbox::WatchOutcome::Unknown) {
        return "ad-watch takes complete or skip, not " + word;
    }
    return std::nullopt;
}

// `expect ad-requests NETWORK N`: the SDK's request log holds N entries of the network
// (gma, unityads or all) since launch; a failure lists them.
Outcome ExpectAdRequests(Driver& d, const Args& a) {
    SdkSandbox* sdk = Sdk(d);
    if (!sdk) {
        return Outcome::Fail("no SDK sandbox is running");
    }
    // The space after the network name makes the whole first word of a request count, so a longer
    // name that merely begins with the same letters does not match.
    const std::string prefix = a[0] == "all" ? "" : a[0] + " ";
    std::vector<std::string> matching;
    for (const std::string& request : sdk->Core().Requests()) {
        if (request.starts_with(prefix)) {
            matching.push_back(request);
        }
    }
    // The count must be exact: with N as 2, three matching requests fail. N may be 0, which asks
    // that the network has had no request at all. The cast keeps the comparison between signed
    // numbers.
    if (static_cast<long long>(matching.size()) == WholeNumberOf(a[1])) {
        return Outcome::Ok();
    }
    std::string listed;
    for (const std::string& request : matching) {
        listed += (listed.empty() ? "" : "; ") + request;
    }
    // Gives the number found and then the requests themselves, so a failed script shows what was
    // sent in place of what it expected.
    return Outcome::Fail(std::to_string(matching.size()) + " requests: " + listed);
}

}  // namespace

// Each entry joins a usage text, the code that runs the line and, where the line takes words that
// can be checked, a check of them. The handlers use the Driver they are called with, not the one
// captured at registration.
void RegisterSdkCommands(Driver& d) {
    d.AddExpectation("ad-requests", {"ad-requests gma|unityads|all N", 2, 2, ExpectAdRequests,
                                     EachWord({OneOf("ad-requests", {"gma", "unityads", "all"}),
                                               WholeNumber("N", 0, 1000000)})});
    // The four words go to the running sandbox in the order of the usage text. The check passes
    // the same four to a scratch config, so both must keep that order.
    d.AddCommand("ads-config", {"ads-config NETWORK FORMAT KEY VALUE", 4, 4,
                                [](Driver& d, const Args& a) {
                                    return WithSdk(d, [&](SdkSandbox& s) {
                                        return s.ConfigureAds(a[0], a[1], a[2], a[3]);
                                    });
                                },
                                SettingWords([](sandbox::SandboxConfig& c, const Args& a) {
                                    return c.Set(a[0], a[1], a[2], a[3]);
                                })});
    // There are no words to check, so the one thing that can go wrong is the sandbox's own refusal
    // or its absence.
    d.AddCommand("ad-close", {"ad-close", 0, 0, [](Driver& d, const Args&) {
                                  return WithSdk(d, [](SdkSandbox& s) { return s.CloseAd(); });
                              }});
    // Watching acts on an ad rather than on a setting, so the word is checked by CheckWatchWord
    // and not against a scratch config.
    d.AddCommand("ad-watch", {"ad-watch complete|skip", 1, 1,
                              [](Driver& d, const Args& a) {
                                  return WithSdk(d, [&](SdkSandbox& s) { return s.WatchAd(a[0]); });
                              },
                              EachWord({CheckWatchWord})});
    // The region's words are not listed here for the check: the config's own setter decides, so a
    // region it learns to take is accepted without a change to this entry.
    d.AddCommand("consent-region",
                 {"consent-region eea|other", 1, 1,
                  [](Driver& d, const Args& a) {
                      return WithSdk(d, [&](SdkSandbox& s) { return s.SetConsentRegion(a[0]); });
                  },
                  SettingWords([](sandbox::SandboxConfig& c, const Args& a) {
                      return c.SetConsentRegion(a[0]);
                  })});
    // Built like consent-region: the scratch config judges the word, then the sandbox judges
    // whether it can take the answer in its present state.
    d.AddCommand("consent-answer",
                 {"consent-answer accept|decline", 1, 1,
                  [](Driver& d, const Args& a) {
                      return WithSdk(d, [&](SdkSandbox& s) { return s.SetConsentAnswer(a[0]); });
                  },
                  SettingWords([](sandbox::SandboxConfig& c, const Args& a) {
                      return c.SetConsentAnswer(a[0]);
                  })});
    d.AddExpectation(
        "ad-showing",
        {"ad-showing FORMAT true|false", 2, 2,
         [](Driver& d, const Args& a) {
             SdkSandbox* sdk = Sdk(d);
             if (!sdk) {
                 return Outcome::Fail("no SDK sandbox is running");
             }
             // Three answers are possible: showing, not showing, or no value for a format the
             // sandbox does not show. The last fails even when the script expects false, so it
             // cannot pass for a hidden ad.
             std::optional<bool> showing = sdk->IsAdShowing(a[0]);
             if (!showing) {
                 return Outcome::Fail("the sandbox does not show " + a[0] + " ads");
             }
             // Either state can be the expected one. When they differ the message gives the actual
             // state: expecting true with no ad up reports "is not showing".
             if (*showing == OnOffOf(a[1])) {
                 return Outcome::Ok();
             }
             return Outcome::Fail(a[0] + (*showing ? " is showing" : " is not showing"));
         },
         EachWord({CheckAdFormatWord, OnOff("ad-showing")})});
    d.AddExpectation("consent-form", {"consent-form true|false", 1, 1,
                                      [](Driver& d, const Args& a) {
                                          SdkSandbox* sdk = Sdk(d);
                                          if (!sdk) {
                                              return Outcome::Fail("no SDK sandbox is running");
                                          }
                                          const bool showing = sdk->Consent().IsFormShowing();
                                          // Asks about the form on screen at this moment, not
                                          // about the region or the answer set earlier.
                                          if (showing == OnOffOf(a[0])) {
                                              return Outcome::Ok();
                                          }
                                          return Outcome::Fail(showing
                                                                   ? "the consent form is showing"
                                                                   : "no consent form is showing");
                                      },
                                      EachWord({OnOff("consent-form")})});
    // Asks only whether the event has been logged, not how often or with what values. The name is
    // not checked beforehand, so a misspelled event fails just like one that was not logged.
    d.AddExpectation("analytics",
                     {"analytics EVENT", 1, 1, [](Driver& d, const Args& a) {
                          SdkSandbox* sdk = Sdk(d);
                          if (!sdk) {
                              return Outcome::Fail("no SDK sandbox is running");
                          }
                          if (sdk->HasLoggedAnalytics(a[0])) {
                              return Outcome::Ok();
                          }
                          return Outcome::Fail("no \"" + a[0] + "\" event in analytics.jsonl");
                      }});
}

}  // namespace fo::automation
