// Commands that steer the SDK sandboxes: ad fill and faults, closing and watching
// full-screen ads, the consent region and answer, and what the analytics file holds.

#include "automation/Driver.h"
#include "platform/sdk/SdkSandbox.h"

namespace fo::automation {
namespace {

SdkSandbox* Sdk(Driver& d) {
    return d.engine().services().Get<SdkSandbox>();
}

// Runs a sandbox call that answers with an optional error.
template <typename Call>
Outcome WithSdk(Driver& d, Call&& call) {
    SdkSandbox* sdk = Sdk(d);
    if (!sdk) {
        return Outcome::Bad("no SDK sandbox is running");
    }
    if (std::optional<std::string> error = call(*sdk)) {
        return Outcome::Bad(*error);
    }
    return Outcome::Ok();
}

}  // namespace

void RegisterSdkCommands(Driver& d) {
    d.AddCommand("ads-config",
                 {"ads-config NETWORK FORMAT KEY VALUE", 4, 4, [](Driver& d, const Args& a) {
                      return WithSdk(
                          d, [&](SdkSandbox& s) { return s.ConfigureAds(a[0], a[1], a[2], a[3]); });
                  }});
    d.AddCommand("ad-close", {"ad-close", 0, 0, [](Driver& d, const Args&) {
                                  return WithSdk(d, [](SdkSandbox& s) { return s.CloseAd(); });
                              }});
    d.AddCommand("ad-watch", {"ad-watch complete|skip", 1, 1, [](Driver& d, const Args& a) {
                                  return WithSdk(d, [&](SdkSandbox& s) { return s.WatchAd(a[0]); });
                              }});
    d.AddCommand("consent-region",
                 {"consent-region eea|other", 1, 1, [](Driver& d, const Args& a) {
                      return WithSdk(d, [&](SdkSandbox& s) { return s.SetConsentRegion(a[0]); });
                  }});
    d.AddCommand("consent-answer",
                 {"consent-answer accept|decline", 1, 1, [](Driver& d, const Args& a) {
                      return WithSdk(d, [&](SdkSandbox& s) { return s.SetConsentAnswer(a[0]); });
                  }});
    d.AddExpectation(
        "ad-showing",
        {"ad-showing FORMAT true|false", 2, 2, [](Driver& d, const Args& a) {
             SdkSandbox* sdk = Sdk(d);
             bool want = false;
             if (!sdk) {
                 return Outcome::Bad("no SDK sandbox is running");
             }
             if (!ParseOnOff(a[1], &want)) {
                 return Outcome::Bad("ad-showing takes true or false");
             }
             std::optional<bool> showing = sdk->IsAdShowing(a[0]);
             if (!showing) {
                 return Outcome::Bad("unknown ad format " + a[0]);
             }
             if (*showing == want) {
                 return Outcome::Ok();
             }
             return Outcome::Fail(a[0] + (*showing ? " is showing" : " is not showing"));
         }});
    d.AddExpectation("analytics",
                     {"analytics EVENT", 1, 1, [](Driver& d, const Args& a) {
                          SdkSandbox* sdk = Sdk(d);
                          if (!sdk) {
                              return Outcome::Bad("no SDK sandbox is running");
                          }
                          if (sdk->HasLoggedAnalytics(a[0])) {
                              return Outcome::Ok();
                          }
                          return Outcome::Fail("no \"" + a[0] + "\" event in analytics.jsonl");
                      }});
}

}  // namespace fo::automation
