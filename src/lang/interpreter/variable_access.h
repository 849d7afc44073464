#pragma once

// The interpreter's way to variables. It goes through the variable store once, and from then on straight
// to a user variable's value, also in nested runs and after calls, for as long as the store's stamp says
// that nothing the places depend on has changed. A plain user variable's place is kept under its id, that of
// an icon's variable written after "@" under its `iconVariableKey`.

#include <array>
#include <vector>

#include "lang/code/place_keys.h"
#include "lang/code/program.h"
#include "lang/host.h"

namespace loom {

class VariableAccess {
public:
    /// To be called when a run of code for `context` begins or goes on, and whenever code other than the
    /// interpreter's may have run: forgets the places unless the store's stamp is the one they were found
    /// under. Answers whether it kept them.
    bool keepPlacesFor(IconId context) {
        if (counts_.first && context.file() == countedFile_ && *counts_.first + *counts_.second == counted_)
            return true;
        return keepPlacesAsked(context);
    }
    /// Another store is installed: the counts read are the old one's.
    void storeReplaced() { counts_ = {}; }

    /// Where the variable can be read, if that is known; else use `read`. `variable` is a step's
    /// `Step::variable`.
    const Value* readable(VariableId variable) const { return readable(places_[raw(variable)]); }
    const Value* readable(VariableRef variable) const { return readable(knownPlace(variable)); }

    /// While a run that may not assign goes on, no place can be written, so that its assignments go the long
    /// way and fail there; the places stay known for the runs around it.
    void refuseWrites(bool refused) { writesRefused_ = refused; }

    /// Where anything but an object can be written, if that is known and writing is not refused; else use
    /// `write`.
    Value* writable(VariableId variable) const { return writable(places_[raw(variable)]); }
    Value* writable(VariableRef variable) const { return writable(knownPlace(variable)); }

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
    /// The key of an icon's variable, in a small table by its id and icon, for the references that the
    /// run has on its stack.
    struct IconKey {
        VariableRef variable;
        VariableId key = VariableId::None;
    };
    static constexpr size_t kIconKeys = 8;

    static const Value* readable(const Place& place) {
        return place.readable && !place.readable->isCleared() ? place.readable : nullptr;
    }
    Value* writable(const Place& place) const {
        return place.writable && !writesRefused_ && !place.writable->isObject() ? place.writable : nullptr;
    }

    /// Where the place of a variable is kept; that of None for one whose place is not kept.
    Place& placeFor(VariableRef variable);
    const Place& knownPlace(VariableRef variable) const {
        if (isPlainUserVariable(variable)) return places_[raw(variable.id)];
        const IconKey& entry = iconKeys_[iconKeyIndex(variable)];
        return places_[raw(entry.variable == variable ? entry.key : VariableId::None)];
    }
    static size_t iconKeyIndex(VariableRef variable) {
        return (raw(variable.id) ^ variable.iconNumber) % kIconKeys;
    }
    Place* locate(IconId context, VariableRef variable);
    bool keepPlacesAsked(IconId context);
    void forgetPlaces();

    std::array<Place, raw(kFirstIconVariableKey) + kIconVariableKeys> places_{};
    std::vector<VariableId> located_;  ///< The ids and keys whose places are known.
    std::array<IconKey, kIconKeys> iconKeys_{};
    bool writesRefused_ = false;
    /// What the places were found under.
    const VariableStore* store_ = nullptr;
    PlacesStamp stamp_;
    /// The counts of `store_`, their sum when its stamp was last asked for, and the file of that context.
    VariableStore::PlacesCounts counts_;
    uint64_t counted_ = 0;
    FileIndex countedFile_ = FileIndex::None;
};

}  // namespace loom
