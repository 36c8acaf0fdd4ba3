// The driver's own commands: store, scenes, time, log, hierarchy, connectivity, seed.

#include "automation/Driver.h"
#include "platform/app/AppServices.h"
#include "platform/app/CpuTime.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/store/KeyValueStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace fo::automation {
namespace {

// The store is looked up on every call and may be null; each store command tests for that and
// answers with NoStore.
KeyValueStore* Store(Driver& d) {
    return d.engine().services().Get<KeyValueStore>();
}

// Scans the entries one by one. The match is returned by value, so the caller can keep it after
// the result of Entries() has gone; an unset key gives nullopt.
std::optional<StoreEntry> FindEntry(KeyValueStore& store, const std::string& key) {
    for (auto& e : store.Entries()) {
        if (e.key == key) {
            return e;
        }
    }
    return std::nullopt;
}

// Gives the key, the type and the value, such as "coins int 250". Whatever is not an Int is read
// as a float, so a third value type would need its own branch here, or std::get would throw.
std::string Describe(const StoreEntry& e) {
    if (e.Type() == StoreValueType::Int) {
        return fmt::format("{} int {}", e.key, std::get<std::int32_t>(e.value));
    }
    return fmt::format("{} float {}", e.key, std::get<float>(e.value));
}

Outcome NoStore() {
    return Outcome::Fail("no store is running");
}

// Checks the type and the value together, since the type word decides how the value must parse:
// "int 2.5" is refused where "float 2.5" passes. The store-set handler converts the words without
// testing them, so bad ones have to be stopped here.
std::optional<std::string> CheckStoreSet(Driver&, const Args& a) {
    if (a[1] == "int") {
        int value = 0;
        if (!ParseInt(a[2], &value)) {
            return "not an int: " + a[2];
        }
        return std::nullopt;
    }
    if (a[1] == "float") {
        double value = 0;
        if (!ParseDouble(a[2], &value)) {
            return "not a number: " + a[2] + " (floats are finite)";
        }
        return std::nullopt;
    }
    return "type must be int or float";
}

// Whole numbers are saved exactly (coins, level numbers), so they compare exactly; floats
// went through single precision, so they match within a few of its last digits. A saved NaN
// matches nothing.
bool StoredValueMatches(const StoreEntry& e, double want) {
    if (e.Type() == StoreValueType::Int) {
        // A double holds every 32-bit integer exactly, so this equality loses nothing; a wanted
        // 250.5 can never match an Int.
        return static_cast<double>(std::get<std::int32_t>(e.value)) == want;
    }
    const double have = std::get<float>(e.value);
    // The tolerance grows with the wanted value but never drops below 1e-5: for 1000 it is 0.01,
    // for 0.1 it is 0.00001. The floor lets values near zero match despite their rounding.
    return std::abs(have - want) <= 1e-5 * std::max(1.0, std::abs(want));
}

// Each entry holds the usage text, the least and the greatest number of words, the handler and,
// where the words need it, a check. Handlers index their words directly, so the least count must
// cover every index they use unconditionally.
void AddStoreCommands(Driver& d) {
    d.AddCommand("store-reset", {"store-reset", 0, 0, [](Driver& d, const Args&) {
                                     if (!Store(d)) {
                                         return NoStore();
                                     }
                                     Store(d)->Clear();
                                     return Outcome::Ok();
                                 }});
    d.AddCommand("store-set", {"store-set KEY int|float VALUE", 3, 3,
                               [](Driver& d, const Args& a) {
                                   KeyValueStore* s = Store(d);
                                   if (!s) {
                                       return NoStore();
                                   }
                                   // CheckStoreSet admits only int and float, so the other branch
                                   // can take the value as a float.
                                   if (a[1] == "int") {
                                       s->SetInt(a[0], IntOf(a[2]));
                                   } else {
                                       s->SetFloat(a[0], static_cast<float>(NumberOf(a[2])));
                                   }
                                   return Outcome::Ok();
                               },
                               CheckStoreSet});
    d.AddCommand("store-flush", {"store-flush", 0, 0, [](Driver& d, const Args&) {
                                     if (!Store(d)) {
                                         return NoStore();
                                     }
                                     Store(d)->Flush();
                                     return Outcome::Ok();
                                 }});
    d.AddCommand("store-get", {"store-get KEY", 1, 1, [](Driver& d, const Args& a) {
                                   KeyValueStore* s = Store(d);
                                   if (!s) {
                                       return NoStore();
                                   }
                                   auto e = FindEntry(*s, a[0]);
                                   // An unset key is still a successful answer here, because the
                                   // command only reports. The store expectation below treats the
                                   // same case as a failure.
                                   return Outcome::Ok(e ? Describe(*e) : a[0] + " (not set)");
                               }});
    d.AddCommand("store-dump", {"store-dump", 0, 0, [](Driver& d, const Args&) {
                                    KeyValueStore* s = Store(d);
                                    if (!s) {
                                        return NoStore();
                                    }
                                    std::string text;
                                    for (auto& e : s->Entries()) {
                                        // The line break goes before every entry but the first, so
                                        // the text has none at its end.
                                        text += (text.empty() ? "" : "\n") + Describe(e);
                                    }
                                    return Outcome::Ok(text.empty() ? "(store is empty)" : text);
                                }});
    d.AddExpectation("store", {"store KEY VALUE", 2, 2,
                               [](Driver& d, const Args& a) {
                                   KeyValueStore* s = Store(d);
                                   if (!s) {
                                       return NoStore();
                                   }
                                   auto e = FindEntry(*s, a[0]);
                                   if (!e) {
                                       return Outcome::Fail(a[0] + " is not set");
                                   }
                                   // The failure text is the whole stored entry, so the script's
                                   // reader sees the actual type and value.
                                   if (!StoredValueMatches(*e, NumberOf(a[1]))) {
                                       return Outcome::Fail(Describe(*e));
                                   }
                                   return Outcome::Ok();
                               },
                               EachWord({{}, Number("VALUE")})});
}

// A word that parses as an integer is taken as a scene index and anything else as a name, so a
// scene whose name is a plain number cannot be reached by that name. LoadByWord splits words the
// same way; the two must agree, or a word could pass the check for one scene and load another.
std::optional<std::string> CheckSceneWord(Driver& d, const Args& a) {
    int index = 0;
    const bool known = ParseInt(a[0], &index) ? d.engine().scenes().ByIndex(index) != nullptr
                                              : d.engine().scenes().ByName(a[0]) != nullptr;
    if (!known) {
        return "no scene " + a[0] + " in this build";
    }
    return std::nullopt;
}

Outcome LoadByWord(Driver& d, const std::string& word) {
    int index = 0;
    // The integer form picks the overload by index, the other the overload by name.
    bool ok = ParseInt(word, &index) ? d.engine().LoadScene(index) : d.engine().LoadScene(word);
    if (!ok) {
        return Outcome::Fail("the engine did not load scene " + word);
    }
    // A load asked for inside a frame lands at its end; run one frame so the scene is up.
    d.engine().AdvanceFrames(1, d.frameStep());
    return Outcome::Ok();
}

// Index counts from 0, so the optional second word of advance is index 1: "advance 2 0.05" gives
// 0.05, and "advance 2" gives the driver's own step.
double StepOf(Driver& d, const Args& a, std::size_t index) {
    return a.size() > index ? NumberOf(a[index]) : d.frameStep();
}

// The frame step is kept to at most a second, as an engine caps a frame's time, so no
// frame's time can overflow what the game's single-precision timers hold.
constexpr double kLongestFrameStep = 1.0;

// The tests run in order, and each conversion comes after the test that covers its word. SECONDS
// may be 0, but FRAME_STEP must be above 0, since frames of no length would never add up to the
// time asked for.
std::optional<std::string> CheckAdvance(Driver& d, const Args& a) {
    if (auto why = NumberAtLeast("SECONDS", 0)(a[0])) {
        return why;
    }
    // Only a step written in the command is held to the limit; the driver's default step is not
    // tested here.
    if (a.size() == 2) {
        if (auto why = NumberAbove("FRAME_STEP", 0)(a[1])) {
            return why;
        }
        // The limit itself is allowed: 1 passes and 1.5 is refused.
        if (NumberOf(a[1]) > kLongestFrameStep) {
            return "FRAME_STEP must be at most " + std::to_string(kLongestFrameStep) + " s";
        }
    }
    // The length and the step are judged together, using the step the handler will use, because
    // together they decide how many frames run.
    return Driver::CheckPlayTime("SECONDS", NumberOf(a[0]), StepOf(d, a, 1));
}

void AddTimeAndSceneCommands(Driver& d) {
    d.AddCommand("scene",
                 {"scene NAME|INDEX", 1, 1,
                  [](Driver& d, const Args& a) { return LoadByWord(d, a[0]); }, CheckSceneWord});
    d.AddCommand("advance", {"advance SECONDS [FRAME_STEP]", 1, 2,
                             [](Driver& d, const Args& a) {
                                 d.engine().Advance(NumberOf(a[0]), StepOf(d, a, 1));
                                 return Outcome::Ok();
                             },
                             CheckAdvance});
    // Counts frames rather than seconds, each of the driver's step. The upper bound is the largest
    // int, as the handler converts N with IntOf; 0 is accepted.
    d.AddCommand("frames", {"frames N", 1, 1,
                            [](Driver& d, const Args& a) {
                                d.engine().AdvanceFrames(IntOf(a[0]), d.frameStep());
                                return Outcome::Ok();
                            },
                            EachWord({WholeNumber("N", 0, std::numeric_limits<int>::max())})});
    // What the run has cost so far, for launch figures: CPU of the whole process since it
    // started and of the main thread (the driver's), in milliseconds, and how much of it was
    // spent before main() (0 when the binary did not say).
    d.AddCommand("cpu-time",
                 {"cpu-time", 0, 0, [](Driver& d, const Args&) {
                      const CpuTimes cpu = ReadCpuTimes();
                      return Outcome::Ok(nlohmann::json{{"process_ms", cpu.processMs},
                                                        {"main_thread_ms", cpu.threadMs},
                                                        {"before_main_ms", d.cpuAtMainMs()}});
                  }});
    d.AddCommand("timescale-get", {"timescale-get", 0, 0, [](Driver& d, const Args&) {
                                       return Outcome::Ok(d.engine().time().timeScale);
                                   }});
    d.AddCommand("seed",
                 {"seed N", 1, 1,
                  [](Driver& d, const Args& a) {
                      // Seeds use the full unsigned 32-bit range. Values above 2147483647 do not
                      // fit an int, hence WholeNumberOf instead of IntOf; the check's upper bound
                      // keeps the cast from dropping bits.
                      d.engine().random().Seed(static_cast<std::uint32_t>(WholeNumberOf(a[0])));
                      return Outcome::Ok();
                  },
                  EachWord({WholeNumber("N", 0, std::numeric_limits<std::uint32_t>::max())})});
    d.AddCommand("offline", {"offline on|off", 1, 1,
                             [](Driver& d, const Args& a) {
                                 auto* app = d.engine().services().Get<AppServices>();
                                 if (!app) {
                                     return Outcome::Fail("no app services are running");
                                 }
                                 // The word says offline while the service takes reachability, so
                                 // the value is turned round: "on" sets reachable to false.
                                 app->SetInternetReachable(!OnOffOf(a[0]));
                                 return Outcome::Ok();
                             },
                             EachWord({OnOff("offline")})});
    // Sounds are made when first wanted: whether a clip has been made yet, so a script can
    // check that the launch made only the menu's and a level's load made the rest.
    d.AddExpectation(
        "clip", {"clip NAME made|unmade", 2, 2,
                 [](Driver& d, const Args& a) {
                     const auto* clips = d.engine().services().Get<ClipLibrary>();
                     // An unknown name fails for both states; otherwise a misspelt clip would pass
                     // as "unmade".
                     if (!clips || !clips->Has(a[0])) {
                         return Outcome::Fail("no clip named \"" + a[0] + "\"");
                     }
                     const bool made = clips->IsMade(a[0]);
                     // One comparison serves both words: it holds when the clip is made and "made"
                     // was asked, or when it is not and "unmade" was asked. This relies on the
                     // check letting no third word through.
                     if (made == (a[1] == "made")) {
                         return Outcome::Ok();
                     }
                     return Outcome::Fail("clip " + a[0] + " is " + (made ? "made" : "unmade"));
                 },
                 EachWord({{}, OneOf("STATE", {"made", "unmade"})})});
    // Compares with the active scene's name only. Unlike the scene command, an index is not
    // translated, so "0" matches only a scene named "0".
    d.AddExpectation("scene", {"scene NAME", 1, 1, [](Driver& d, const Args& a) {
                                   if (d.engine().ActiveSceneName() == a[0]) {
                                       return Outcome::Ok();
                                   }
                                   return Outcome::Fail("active scene is \"" +
                                                        d.engine().ActiveSceneName() + "\"");
                               }});
}

// Writes the object first and then its children, one line each, indented by two spaces per level:
// at depth 2 a line starts with four spaces. The doubled braces in the format print literal ones
// around the component names. The state shown is the one in the hierarchy, so it takes inactive
// parents into account. The recursion goes as deep as the tree does.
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
                                  // A subtree starts at depth 0 too, so its top line has no indent
                                  // wherever the object sits in the scene.
                                  AppendTree(*o, 0, text);
                              } else {
                                  return Outcome::Fail("no object at " + a[0]);
                              }
                              // AppendTree ends every line with a break; the last one is removed.
                              // The test for empty text matters because back() on an empty string
                              // is undefined, and a run without root objects gets here with no
                              // text.
                              if (!text.empty() && text.back() == '\n') {
                                  text.pop_back();
                              }
                              return Outcome::Ok(text);
                          }});
    d.AddExpectation(
        "active",
        {"active PATH true|false", 2, 2,
         [](Driver& d, const Args& a) {
             const bool want = OnOffOf(a[1]);
             GameObject* o = d.engine().Find(a[0]);
             // A missing object fails even when "false" was asked, so a wrong path is not mistaken
             // for an inactive object.
             if (!o) {
                 return Outcome::Fail("no object at " + a[0]);
             }
             if (o->activeInHierarchy() == want) {
                 return Outcome::Ok();
             }
             return Outcome::Fail(a[0] + (o->activeInHierarchy() ? " is active" : " is inactive"));
         },
         EachWord({{}, OnOff("active")})});
    // Searches the lines not yet seen for the text as a plain, case-sensitive part of a line. A
    // match marks the log seen without saying which line matched, so scripts should not count on
    // finding other lines of the same batch afterwards. A failure marks nothing, and the same
    // lines can be searched again.
    d.AddExpectation("log", {"log \"TEXT\"", 1, 1, [](Driver& d, const Args& a) {
                                 auto unseen = d.UnseenLog();
                                 for (const auto& r : unseen) {
                                     if (r.text.find(a[0]) != std::string::npos) {
                                         d.MarkLogSeen();
                                         return Outcome::Ok();
                                     }
                                 }
                                 // back() needs at least one line, so an empty batch gets a text
                                 // of its own.
                                 std::string last = unseen.empty()
                                                        ? "(no new log lines)"
                                                        : "last line: " + unseen.back().text;
                                 return Outcome::Fail(fmt::format(
                                     "{} new lines, none containing it; {}", unseen.size(), last));
                             }});
}

}  // namespace

// Commands and expectations are added through separate calls, and "scene" is used in both: as a
// command it loads a scene, as an expectation it compares the active one.
void RegisterCoreCommands(Driver& driver) {
    AddStoreCommands(driver);
    AddTimeAndSceneCommands(driver);
    AddObjectCommands(driver);
}

}  // namespace fo::automation
