#include "platform/store/StoreChanges.h"

namespace fo {

void StoreChanges::Append(StoreChanges later) {
    if (later.clearFirst) {
        *this = std::move(later);
        return;
    }
    // Moves this batch's nodes under the later values that do not override them.
    later.values.merge(values);
    values = std::move(later.values);
}

}  // namespace fo
