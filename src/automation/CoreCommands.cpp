// The driver's own commands: store, scenes, time, log, hierarchy, connectivity, seed.

#include "automation/Driver.h"
#include "platform/app/AppServices.h"
#include "platform/store/KeyValueStore.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

namespace fo::automation {
namespace {

KeyValueStore* Store(Driver& d) {
    return d.engine().services().Get<KeyValueStore>();
}

std::optional<StoreEntry> FindEntry(KeyValueStore& store, const std::string& key) {
    for (auto& e : store.Entries()) {
        if (e.key == key) {
            return e;
        }
    }
    return std::nullopt;
}

std::string Describe(const StoreEntry& e) {
    if (e.Type() == StoreValueType::Int) {
        return fmt::format("{} int {}", e.key, std::get<std::int32_t>(e.value));
    }
    return fmt::format("{} float {}", e.key, std::get<float>(e.value));
}

Outcome NoStore() {
    return Outcome::Bad("no store is running");
}

void AddStoreCommands(Driver& d) {
    d.AddCommand("store-reset", {"store-reset", 0, 0, [](Driver& d, const Args&) {
                                     if (!Store(d)) {
                                         return NoStore();
                                     }
                                     Store(d)->Clear();
                                     return Outcome::Ok();
                                 }});
    d.AddCommand("store-set", {"store-set KEY int|float VALUE", 3, 3, [](Driver& d, const Args& a) {
                                   KeyValueStore* s = Store(d);
                                   if (!s) {
                                       return NoStore();
                                   }
                                   if (a[1] == "int") {
                                       int v = 0;
                                       if (!ParseInt(a[2], &v)) {
                                           return Outcome::Bad("not an int: " + a[2]);
                                       }
                                       s->SetInt(a[0], v);
                                   } else if (a[1] == "float") {
                                       double v = 0;
                                       if (!ParseDouble(a[2], &v)) {
                                           return Outcome::Bad("not a number: " + a[2]);
                                       }
                                       s->SetFloat(a[0], static_cast<float>(v));
                                   } else {
                                       return Outcome::Bad("type must be int or float");
                                   }
                                   return Outcome::Ok();
                               }});
    d.AddCommand("store-get", {"store-get KEY", 1, 1, [](Driver& d, const Args& a) {
                                   KeyValueStore* s = Store(d);
                                   if (!s) {
                                       return NoStore();
                                   }
                                   auto e = FindEntry(*s, a[0]);
                                   return Outcome::Ok(e ? Describe(*e) : a[0] + " (not set)");
                               }});
    d.AddCommand("store-dump", {"store-dump", 0, 0, [](Driver& d, const Args&) {
                                    KeyValueStore* s = Store(d);
                                    if (!s) {
                                        return NoStore();
                                    }
                                    std::string text;
                                    for (auto& e : s->Entries()) {
                                        text += (text.empty() ? "" : "\n") + Describe(e);
                                    }
                                    return Outcome::Ok(text.empty() ? "(store is empty)" : text);
                                }});
    d.AddExpectation("store",
                     {"store KEY VALUE", 2, 2, [](Driver& d, const Args& a) {
                          KeyValueStore* s = Store(d);
                          if (!s) {
                              return NoStore();
                          }
                          double want = 0;
                          if (!ParseDouble(a[1], &want)) {
                              return Outcome::Bad("not a number: " + a[1]);
                          }
                          auto e = FindEntry(*s, a[0]);
                          if (!e) {
                              return Outcome::Fail(a[0] + " is not set");
                          }
                          double have = e->Type() == StoreValueType::Int
                                            ? std::get<std::int32_t>(e->value)
                                            : std::get<float>(e->value);
                          if (std::abs(have - want) > 1e-4 * std::max(1.0, std::abs(want))) {
                              return Outcome::Fail(Describe(*e));
                          }
                          return Outcome::Ok();
                      }});
}

Outcome LoadByWord(Driver& d, const std::string& word) {
    int index = 0;
    bool ok = ParseInt(word, &index) ? d.engine().LoadScene(index) : d.engine().LoadScene(word);
    if (!ok) {
        return Outcome::Bad("no scene " + word);
    }
    // A load asked for inside a frame lands at its end; run one frame so the scene is up.
    d.engine().AdvanceFrames(1, d.frameStep());
    return Outcome::Ok();
}

void AddTimeAndSceneCommands(Driver& d) {
    d.AddCommand("scene", {"scene NAME|INDEX", 1, 1,
                           [](Driver& d, const Args& a) { return LoadByWord(d, a[0]); }});
    d.AddCommand("advance", {"advance SECONDS [FRAME_STEP]", 1, 2, [](Driver& d, const Args& a) {
                                 double seconds = 0;
                                 double step = d.frameStep();
                                 if (!ParseDouble(a[0], &seconds) || seconds < 0) {
                                     return Outcome::Bad("SECONDS must be a number >= 0");
                                 }
                                 if (a.size() == 2 && (!ParseDouble(a[1], &step) || step <= 0)) {
                                     return Outcome::Bad("FRAME_STEP must be a number > 0");
                                 }
                                 d.engine().Advance(seconds, step);
                                 return Outcome::Ok();
                             }});
    d.AddCommand("frames", {"frames N", 1, 1, [](Driver& d, const Args& a) {
                                int n = 0;
                                if (!ParseInt(a[0], &n) || n < 0) {
                                    return Outcome::Bad("N must be a whole number >= 0");
                                }
                                d.engine().AdvanceFrames(n, d.frameStep());
                                return Outcome::Ok();
                            }});
    d.AddCommand("timescale-get", {"timescale-get", 0, 0, [](Driver& d, const Args&) {
                                       return Outcome::Ok(d.engine().time().timeScale);
                                   }});
    d.AddCommand("seed", {"seed N", 1, 1, [](Driver& d, const Args& a) {
                              int n = 0;
                              if (!ParseInt(a[0], &n)) {
                                  return Outcome::Bad("N must be a whole number");
                              }
                              d.engine().random().Seed(static_cast<std::uint32_t>(n));
                              return Outcome::Ok();
                          }});
    d.AddCommand("offline", {"offline on|off", 1, 1, [](Driver& d, const Args& a) {
                                 bool off = false;
                                 if (!ParseOnOff(a[0], &off)) {
                                     return Outcome::Bad("offline takes on or off");
                                 }
                                 auto* app = d.engine().services().Get<AppServices>();
                                 if (!app) {
                                     return Outcome::Bad("no app services are running");
                                 }
                                 app->SetInternetReachable(!off);
                                 return Outcome::Ok();
                             }});
    d.AddExpectation("scene", {"scene NAME", 1, 1, [](Driver& d, const Args& a) {
                                   if (d.engine().ActiveSceneName() == a[0]) {
                                       return Outcome::Ok();
                                   }
                                   return Outcome::Fail("active scene is \"" +
                                                        d.engine().ActiveSceneName() + "\"");
                               }});
}

void AppendTree(const GameObject& o, int depth, std::string& text) {
    std::string components;
    for (const auto& c : o.components()) {
        components += (components.empty() ? "" : ", ") + c->TypeName();
    }
    text += fmt::format("{}{} [{}] {{{}}}\n", std::string(static_cast<std::size_t>(depth) * 2, ' '),
                        o.Path(), o.activeInHierarchy() ? "active" : "inactive", components);
    for (const auto& child : o.children()) {
        AppendTree(*child, depth + 1, text);
    }
}

void AddObjectCommands(Driver& d) {
    d.AddCommand("tree", {"tree [PATH]", 0, 1, [](Driver& d, const Args& a) {
                              std::string text;
                              if (a.empty()) {
                                  for (const auto& root : d.engine().roots()) {
                                      AppendTree(*root, 0, text);
                                  }
                              } else if (GameObject* o = d.engine().Find(a[0])) {
                                  AppendTree(*o, 0, text);
                              } else {
                                  return Outcome::Fail("no object at " + a[0]);
                              }
                              if (!text.empty() && text.back() == '\n') {
                                  text.pop_back();
                              }
                              return Outcome::Ok(text);
                          }});
    d.AddExpectation(
        "active",
        {"active PATH true|false", 2, 2, [](Driver& d, const Args& a) {
             bool want = false;
             if (!ParseOnOff(a[1], &want)) {
                 return Outcome::Bad("active takes true or false");
             }
             GameObject* o = d.engine().Find(a[0]);
             if (!o) {
                 return Outcome::Fail("no object at " + a[0]);
             }
             if (o->activeInHierarchy() == want) {
                 return Outcome::Ok();
             }
             return Outcome::Fail(a[0] + (o->activeInHierarchy() ? " is active" : " is inactive"));
         }});
    d.AddExpectation("log", {"log \"TEXT\"", 1, 1, [](Driver& d, const Args& a) {
                                 auto unseen = d.UnseenLog();
                                 for (const auto& r : unseen) {
                                     if (r.text.find(a[0]) != std::string::npos) {
                                         d.MarkLogSeen();
                                         return Outcome::Ok();
                                     }
                                 }
                                 std::string last = unseen.empty()
                                                        ? "(no new log lines)"
                                                        : "last line: " + unseen.back().text;
                                 return Outcome::Fail(fmt::format(
                                     "{} new lines, none containing it; {}", unseen.size(), last));
                             }});
}

}  // namespace

void RegisterCoreCommands(Driver& driver) {
    AddStoreCommands(driver);
    AddTimeAndSceneCommands(driver);
    AddObjectCommands(driver);
}

}  // namespace fo::automation
