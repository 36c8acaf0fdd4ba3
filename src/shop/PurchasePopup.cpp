/*
 * Shows the purchase confirmation: Show stores the item and count, then ShowPanel activates the
 * panel and copies both into the picture and label, skipping any reference that is unset.
 */
#include "shop/PurchasePopup.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

void PurchasePopup::Show(PurchasedItem item, int count) {
    itemType = item;
    itemCount = count;
    ShowPanel();
}

void PurchasePopup::ShowPanel() {
    if (fo::GameObject* p = panel.Get()) {
        p->SetActive(true);
    }
    const auto index = static_cast<std::size_t>(itemType);
    // A number past the end of the picture list leaves the old sprite in place.
    if (fo::Image* image = targetImage.Get(); image && index < itemImages.size()) {
        image->SetSprite(itemImages[index]);
    }
    if (fo::Text* label = itemCountText.Get()) {
        label->SetText(std::to_string(itemCount));
    }
}

void PurchasePopup::ClosePanel() {
    if (fo::GameObject* p = panel.Get()) {
        p->SetActive(false);
    }
}
