#pragma once
// What every scene that plays sound shares: the settings object ("Settings_Statics", with
// its "BGMusic" child) that applies the stored sound, music and quality when the scene
// starts, and the menu content every scene's loading panels read their rates and waits from.

namespace fo {
class Engine;
}

class SettingsApplier;
struct MenuContent;

// `musicClip` is the scene's music: "MenuMusic" on the menu, "LevelMusic" in a level (set
// as the level clip, which the applier prefers).
SettingsApplier* BuildSettingsApplier(fo::Engine& e, const MenuContent& content,
                                      const char* musicClip, bool levelMusic);

// The loaded menu content, or the shipped defaults when none is provided (logged once per
// call).
const MenuContent& MenuContentOf(fo::Engine& e, const char* who);
