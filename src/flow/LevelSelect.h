#pragma once
// The level-selection panel: one button per level of the stored difficulty, levels above
// the difficulty's unlock value locked (lock mark shown, button not selectable), the highest
// unlocked level highlighted (child 1 of its button) and the paged list opened at the page
// that holds it. Choosing a level stores it in "LevelNumber" and shows the loading panel that
// starts the gameplay scene. The list is read from the store each time the panel is shown,
// so a difficulty changed in the settings shows at once.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace fo {
class Image;
class PagedScrollView;
class Text;
}  // namespace fo

// The name the level list gives a difficulty index ("Easy", "Medium", "Hard").
const char* DifficultyName(int difficulty);

// The unlock key of each difficulty, by index; null outside 0-2.
const char* UnlockKeyOf(int difficulty);
// The page that holds level `level`: 1 to 5 on page 0, 6 to 10 on page 1, 11 and up on
// page 2 (a level below 1 is shown as level 1).
int StartingPageOf(int level);
// First run: every difficulty starts with level 1 unlocked, once ("DontRepeate").
void WriteFirstRunUnlocks(fo::Engine& engine);

class LevelSelect : public fo::Component {
public:
    fo::Ref<fo::GameObject> CurrentPanel;
    fo::Ref<fo::GameObject> nextPanel;  // the loading panel that starts the gameplay scene
    fo::Ref<fo::GameObject> Prevpanel;
    std::vector<fo::Ref<fo::GameObject>> LevelButtons;  // level order; child 1 is the mark
    std::vector<fo::Ref<fo::GameObject>> LockImages;
    int levelID = 1;  // the unlock value of the stored difficulty, at most MaxLevel
    int MaxLevel = 17;
    fo::Ref<fo::PagedScrollView> scrollView;
    // What the list shows beside the levels: the difficulty's name, a dot per page (the
    // current one lit) and each level's best stars (children "Stars/Star 1..3" of its button).
    fo::Ref<fo::Text> difficultyLabel;
    std::vector<fo::Ref<fo::Image>> pageDots;

    void ChooseLevel(int level);
    void BackButton();
    // Reads the stored difficulty's unlock value and runs the lock and highlight passes.
    void Refresh();

    // The level highlighted now (1-based), 0 when none is.
    int HighlightedLevel() const;
    bool IsLocked(int level) const;

    std::string TypeName() const override { return "LevelSelect"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void StarsPass(int difficulty);
    void LockPass();
    void HighlightPass();
    static fo::GameObject* HighlightOf(fo::GameObject* button);
};
