#pragma once

// The interpreter's way to variables. It goes through the variable store once, and from then on straight
// to a user variable's value until any other code has run.

#include <array>

#include "lang/values/value.h"
#include "lang/variables/variable_kind.h"

namespace loom {

class VariableAccess {
public:
    /// To be called whenever code other than the interpreter's may have run.
    void forgetPlaces() { ++epoch_; }

    /// Where the variable can be read, if that is known; else use `read`.
    const Value* readable(VariableRef variable) const {
        if (!isPlainUserVariable(variable)) return nullptr;
        const Place& place = places_[raw(variable.id)];
        return place.readableIn == epoch_ && !place.value->isCleared() ? place.value : nullptr;
    }

    /// Where anything but an object can be written, if that is known; else use `write`.
    Value* writable(VariableRef variable) const {
        if (!isPlainUserVariable(variable)) return nullptr;
        const Place& place = places_[raw(variable.id)];
        return place.writableIn == epoch_ && !place.value->isObject() ? place.value : nullptr;
    }

    Value read(IconId context, VariableRef variable);
    void write(IconId context, VariableRef variable, const Value& value);

    static bool isPlainUserVariable(VariableRef variable) {
        return variable.id <= kLastUserVariable && variable.iconNumber == 0;
    }

private:
    struct Place {
        Value* value = nullptr;
        uint64_t readableIn = 0;
        uint64_t writableIn = 0;  ///< The store has announced a change in that epoch already.
    };

    const Place* locate(IconId context, VariableRef variable);

    std::array<Place, raw(kLastUserVariable) + 1> places_{};
    uint64_t epoch_ = 0;
};

}  // namespace loom
