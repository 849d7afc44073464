#pragma once

#include "core/ids.h"
#include "platform/base/bytes.h"
#include "platform/base/enums.h"

namespace loom {

/// How code names a variable: alone, with the icon written after "@", or with an icon still to be computed.
struct VariableRef {
    VariableId id = VariableId::None;
    bool iconAtRunTime = false;
    uint16_t iconNumber = 0;  ///< In the file of the code's own icon; 0 for none.

    /// The icon named after "@" in code that belongs to `context`; the null id when there is none.
    IconId qualifier(IconId context) const { return context.withNumber(iconAtRunTime ? 0 : iconNumber); }

    friend bool operator==(VariableRef, VariableRef) = default;
};

inline VariableRef readVariableRef(ByteReader& in) { return {VariableId(in.u16()), in.u16() != 0, in.u16()}; }

inline void writeVariableRef(ByteWriter& out, VariableRef variable) {
    out.u16(raw(variable.id)).u16(variable.iconAtRunTime).u16(variable.iconNumber);
}

}  // namespace loom
