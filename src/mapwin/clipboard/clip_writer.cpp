/*
 * Writes the selected icons and what they use into a clip file, and returns the tables that lead
 * back to the source. Each tree is copied and the references of its originals are noted in sets,
 * from which styles, variables and functions are then written. Styles can pull in further trees
 * through their hyperlinks, so they come before the other two. The file is created first and
 * finished with the tables once all has succeeded; an early return closes it through its
 * destructor.
 */
#include "mapwin/clipboard/clip_writer.h"

#include <algorithm>

#include "core/alerts/alerts.h"
#include "lang/variables/user_variables.h"
#include "lang/variables/variable_kind.h"
#include "mapwin/clipboard/tree_copier.h"
#include "media/usercode/user_functions.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/knowledge_objects.h"
#include "storage/icons/selectors.h"
#include "storage/references/reference_walk.h"
#include "text/styles/style_merging.h"

namespace loom {
namespace {

// Good for one call of `write`, which moves the result out. The selection is held by reference and
// must outlive the writer, and the copier's callback holds `this`, so the writer must not be
// moved.
class ClipWriter {
public:
    ClipWriter(const ClipSelection& selection, ClipPurpose purpose)
        : selection_(selection), purpose_(purpose), source_(selection.map.file()) {
        copier_.takesChild = [this](IconId child) { return takes(child); };
    }

    Result<WrittenClip> write() {
        ClipHeader& header = clip_.tables.header = ClipHeader::now();
        header.hasBranchingIcon = std::ranges::any_of(selection_.topIcons, iconHasChildLists);
        header.fromLockedObject = purpose_ != ClipPurpose::Clear && wizFindOwnerIcon(selection_.map);

        Error error = writeIcons();
        // Texts that Clear removes keep their style numbers, as Undo returns them to the same
        // file.
        if (!failed(error) && purpose_ != ClipPurpose::Clear) error = writeStyles();
        if (!failed(error)) error = writeVariables();
        if (!failed(error)) error = writeFunctions();
        if (failed(error)) return error;
        // Targets are noted before it is known whether they will be copied too. If 12 names 14 and
        // both are selected, 14 is noted with 12 and dropped here.
        std::erase_if(clip_.outsideTargets, [this](uint16_t number) { return copyOf_.contains(number); });
        return std::move(clip_);
    }

private:
    // Copy leaves out an attached icon that is not selected although its parent is: with A, B and
    // C attached to a selected icon and A and B selected, C stays out. Icons deeper down come
    // along, as their parents are not in `selected`. Other purposes take each child.
    bool takes(IconId child) const {
        const bool isShown = iconIsAttached(child) && selection_.selected.contains(iconParent(child));
        return purpose_ != ClipPurpose::Copy || !isShown || selection_.selected.contains(child);
    }

    /// Last to first, since the front of a list is the cheap place to link.
    Error writeIcons() {
        for (auto icon = selection_.topIcons.rbegin(); icon != selection_.topIcons.rend(); ++icon) {
            if (const Error error = writeTree(*icon, topIcon(kClipFile)); failed(error)) return error;
        }
        return Error::None;
    }

    Error writeTree(IconId icon, IconId parent) {
        const size_t first = copier_.copies().size();
        if (const auto copy = copier_.copyTree(icon, {parent, ChildList::Main, 1}); !copy)
            return copy.error();
        for (const CopiedIcon& each : std::span(copier_.copies()).subspan(first)) {
            clip_.tables.sourceOfIcon[each.copy.number()] = each.original.number();
            copyOf_[each.original.number()] = each.copy.number();
            iconSetInfo(each.original, sel::kMayHoldReferences, true);
            // Read from the originals, because the sets and the tables built from them go by the
            // source's numbers.
            const bool walked = iconForEachReference(each.original, [this](const ReferenceEntry& entry) {
                if (!entry.reference.isUnresolved()) note(entry.reference);
                return true;
            });
            if (!walked) return Error::DamagedFile;
        }
        return Error::None;
    }

    void note(const IconReference& reference) {
        if (reference.namesIcon()) clip_.outsideTargets.insert(reference.id.number());
        if (reference.kind == ReferenceKind::Function && isLoadedFunction(FunctionId(reference.subId)))
            usedFunctions_.insert(reference.subId);
        if (reference.kind == ReferenceKind::TextStyle) usedStyles_.insert(reference.subId);
        if (reference.kind == ReferenceKind::Variable && varKind(reference.variable()) == VariableKind::User)
            usedVariables_.insert({reference.subId, reference.id.number()});
    }

    Error writeStyles() {
        // Only for comparing: pasted texts follow the default style of the file that they come to.
        TextStyle defaults = txtStyleLock(defaultTextStyle(source_));
        defaults.kind = TextStyleKind::DefaultCopy;
        // Stored under the default's own number, which the loop below skips and so does not
        // overwrite.
        clip_.tables.styles[kDefaultStyleNumber] = txtStyleAdd(std::move(defaults), kClipFile).number();

        // Walks a copy of the set, because `writeTree` below can add to the set through `note`.
        for (const uint16_t number : std::set(usedStyles_)) {
            const TextStyleId style(source_, number);
            if (number == kDefaultStyleNumber || !txtStyleExists(style)) continue;
            // Equal styles stay apart in the clip; whether to merge them is decided when it is
            // read.
            const TextStyleId copy = txtStyleCopyToFile(style, kClipFile, StyleMerging::AlwaysAdd).id;
            if (!copy) return Error::OutOfMemory;
            clip_.tables.styles[number] = copy.number();

            const IconId link = txtStyleLink(style);
            // A target that is already in the clip is not copied twice. Others go under the
            // hyperlink root, where `ClipReader::copyHyperlinks` looks for them.
            if (!iconIsValid(link) || copyOf_.contains(link.number())) continue;
            if (const Error error = writeTree(link, hyperlinkRoot(kClipFile)); failed(error)) return error;
        }
        return Error::None;
    }

    Error writeVariables() {
        for (const ClipVariable variable : usedVariables_) {
            const IconId holder(source_, variable.owner);
            const IconId clipHolder(kClipFile, mappedNumber(copyOf_, variable.owner));
            // Leaves out a variable whose owner is not in the clip; one of the whole file has
            // owner 0 on both sides. Variable 7 of icon 12, stored as 3 in clip icon 2, gives {7,
            // 12} -> {3, 2}.
            if ((holder && !clipHolder) || !varExists(holder, VariableId(variable.number))) continue;
            const Result<VariableId> copy =
                varDefine(holder, VariableId(variable.number), clipHolder, ExistingVariable::Keep);
            if (!copy) return copy.error();
            clip_.tables.variables[variable] = {raw(*copy), clipHolder.number()};
        }
        return Error::None;
    }

    Error writeFunctions() {
        for (const uint16_t number : usedFunctions_) {
            // Its copy still serves, but calling it will need the library found again.
            const std::optional<UserFunction> function = ucdGetFunction(source_, FunctionId(number));
            if (purpose_ != ClipPurpose::Clear && function && function->library.empty())
                alertShow(Alert::UserCodePathMissing, function->name);
            const Result<FunctionId> copy = ucdCopyFunction(source_, FunctionId(number), kClipFile);
            // A function that cannot be copied is missing from the table, but the clip is still
            // written.
            if (copy) clip_.tables.functions[number] = uint16_t(*copy);
        }
        return Error::None;
    }

    const ClipSelection& selection_;
    ClipPurpose purpose_;
    FileIndex source_;
    TreeCopier copier_{IconCopy::Properties | IconCopy::Content | IconCopy::Links};
    WrittenClip clip_;
    // From the source's numbers to the clip's, the reverse of `sourceOfIcon`.
    NumberMap copyOf_;
    std::set<ClipVariable> usedVariables_;
    std::set<uint16_t> usedStyles_;
    std::set<uint16_t> usedFunctions_;
};

}  // namespace

// Walks the map in its own order, which `topIcons` keeps; numbers that are not found there are
// dropped. A parent has to come before the icons attached to it: with 5 and its attached 6 wanted,
// 5 is already in `selected` when 6 is met, so `topIcons` holds 5 alone.
ClipSelection::ClipSelection(IconId shownMap, const IdSet& numbers) : map(shownMap) {
    std::set<IconId> wanted;
    for (const int16_t number : numbers) wanted.emplace(map.file(), number);
    for (const IconId icon : iconIsInLibrary(map) ? iconChildren(map).toVector() : iconsOnFlowline(map)) {
        if (!wanted.contains(icon)) continue;
        if (!selected.contains(iconParent(icon))) topIcons.push_back(icon);
        selected.insert(icon);
    }
}

Result<WrittenClip> iconClipWrite(const ClipSelection& selection, ClipPurpose purpose,
                                  const FileRef& target) {
    ClipFile file;
    if (const Error error = file.create(target); failed(error)) return error;
    Result<WrittenClip> clip = ClipWriter(selection, purpose).write();
    if (!clip) return clip;
    if (const Error error = file.finish(clip->tables); failed(error)) return error;
    return clip;
}

}  // namespace loom
