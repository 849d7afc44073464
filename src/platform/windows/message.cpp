/*
 * Derives messages by copying the original and replacing one field, so payload, time and other
 * fields carry over unchanged.
 */
#include "platform/windows/message.h"

namespace loom {

Message Message::to(Window target) const {
    Message copy = *this;
    copy.window = target;
    return copy;
}

Message Message::as(Msg otherId) const {
    Message copy = *this;
    copy.id = otherId;
    return copy;
}

Message Message::at(Point otherPoint) const {
    Message copy = *this;
    copy.point = otherPoint;
    return copy;
}

}  // namespace loom
