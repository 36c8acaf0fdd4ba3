#pragma once
// The popup that confirms an item-store purchase: the item's picture and how many were bought.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <array>
#include <string>

namespace fo {
class GameObject;
class Image;
class Text;
}  // namespace fo

// Indexes the popup's pictures; the values are the pictures' order.
enum class PurchasedItem { Grenades = 0, Bullets = 1, Health = 2 };

class PurchasePopup : public fo::Component {
public:
    std::array<std::string, 3> itemImages = {"GrenadeIcon", "BulletsIcon", "HealthBoxIcon"};
    fo::Ref<fo::Image> targetImage;
    fo::Ref<fo::Text> itemCountText;
    fo::Ref<fo::GameObject> panel;
    PurchasedItem itemType = PurchasedItem::Grenades;
    int itemCount = 0;

    void Show(PurchasedItem item, int count);
    void ShowPanel();
    void ClosePanel();

    std::string TypeName() const override { return "purchased_Successed"; }
};
