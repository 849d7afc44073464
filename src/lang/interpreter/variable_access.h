#pragma once

// The interpreter's way to variables. It goes through the variable store once, and from then on straight
// to a user variable's value until any other code has run.

#include <array>
#include <vector>

#include "lang/code/program.h"

namespace loom {

class VariableAccess {
public:
    /// To be called whenever code other than the interpreter's may have run.
    void forgetPlaces() {
        for (const VariableId variable : located_) places_[raw(variable)] = {};
        located_.clear();
    }

    /// Where the variable can be read, if that is known; else use `read`. `variable` is what
    /// `plainUserVariable` made of its reference.
    const Value* readable(VariableId variable) const {
        const Value* value = places_[raw(variable)].readable;
        return value && !value->isCleared() ? value : nullptr;
    }
    const Value* readable(VariableRef variable) const { return readable(plainUserVariable(variable)); }

    /// Where anything but an object can be written, if that is known; else use `write`.
    Value* writable(VariableId variable) const {
        Value* value = places_[raw(variable)].writable;
        return value && !value->isObject() ? value : nullptr;
    }
    Value* writable(VariableRef variable) const { return writable(plainUserVariable(variable)); }

    Value read(IconId context, VariableRef variable);
    void write(IconId context, VariableRef variable, const Value& value);

    static bool isPlainUserVariable(VariableRef variable) {
        return variable.id <= kLastUserVariable && variable.iconNumber == 0;
    }

private:
    /// Null while the place is not known. That of None never is.
    struct Place {
        Value* readable = nullptr;
        Value* writable = nullptr;  ///< The store has announced a change since the place was found.
    };

    Place* locate(IconId context, VariableRef variable);

    std::array<Place, raw(kLastUserVariable) + 1> places_{};
    std::vector<VariableId> located_;  ///< Whose places are known.
};

}  // namespace loom
