// Keeping the back-references current across an edit of one icon.
#pragma once

#include "storage/references/back_references.h"
#include "storage/references/reference_walk.h"

namespace loom {

/// Notes what the icon refers to, and enters the differences when the scope ends.
class [[nodiscard]] ReferenceUpdate {
public:
    explicit ReferenceUpdate(IconId icon) : icon_(icon), before_(iconCollectReferences(icon)) {}
    ReferenceUpdate(const ReferenceUpdate&) = delete;
    ReferenceUpdate& operator=(const ReferenceUpdate&) = delete;
    ~ReferenceUpdate() { bkrefUpdate(icon_, before_.value_or(ReferenceList())); }

private:
    IconId icon_;
    std::optional<ReferenceList> before_;
};

}  // namespace loom
