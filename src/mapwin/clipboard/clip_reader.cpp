/*
 * Copies icons from the open clip file into the destination and translates what they refer to.
 * Copying styles and trees fills maps from the source file's numbers to the destination's, by way
 * of the clip's tables. The last step adds hyperlinks, variables and functions, then rewrites the
 * references of each pasted icon through those maps. Until that step has succeeded, the destructor
 * removes the icons, styles and variables that the reader has listed as its own.
 */
#include "mapwin/clipboard/clip_reader.h"

#include "core/alerts/alerts.h"
#include "lang/variables/user_variables.h"
#include "lang/variables/variable_kind.h"
#include "media/usercode/user_functions.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/selectors.h"
#include "storage/libraries/link_names.h"
#include "storage/libraries/relink.h"
#include "storage/references/reference_walk.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

/// Expressions find an icon by its title, so one that they name cannot share it.
void makeTitleUnique(IconId icon) {
    if (iconHasGeneratedTitle(icon) || iconIsResponse(icon, AttachKind::Conditional)) return;
    const std::string title = iconGetTitle(icon);
    if (titleIsTaken(icon, title)) iconSetTitle(icon, titleMakeUnique(icon.file(), title));
}

}  // namespace

// `tables` and `origin` are not copied and must outlive the reader. For Undo, each icon asks for
// the number that it had in its own file; the maps still take the number that the copy really got,
// so they hold even if that is another.
ClipReader::ClipReader(const ClipTables& tables, FileIndex destination, const ClipState* origin,
                       ClipReading reading)
    : tables_(tables),
      destination_(destination),
      origin_(origin),
      reading_(reading),
      copier_(Flags(IconCopy::Everything)
                  .without(reading == ClipReading::Undo ? Flags(IconCopy::MapColors) : Flags<IconCopy>())) {
    if (fileIsLibrary(destination)) copier_.takesChild = [](IconId) { return false; };
    if (reading == ClipReading::Undo)
        copier_.wantedNumber = [&tables](IconId icon) {
            return mappedNumber(tables.sourceOfIcon, icon.number());
        };
}

// Back references go first, while the icons that they lead from still exist.
ClipReader::~ClipReader() {
    if (finished_) return;
    bkrefRemoveIcons(icons());
    copier_.discard();
    for (const TextStyleId style : addedStyles_) txtStyleFree(style);
    for (const VariableId variable : addedVariables_) varDelete(fileHolder(destination_), variable);
}

Error ClipReader::copyStyles(StyleMerging merging) {
    for (const auto& [source, inClip] : tables_.styles) {
        const TextStyleId style(kClipFile, inClip);
        // The default style gets no entry, so texts that use it keep its number. A style that is 5
        // in the source, 2 in the clip and 9 here gives `styleMap_[5] = 9`.
        if (source == kDefaultStyleNumber || !txtStyleExists(style)) continue;
        const CopiedStyle copy = txtStyleCopyToFile(style, destination_, merging);
        if (!copy.id) return Error::OutOfMemory;
        styleMap_[source] = copy.id.number();
        // Merging may return a style that was here before; listing it would make the destructor
        // free it.
        if (copy.added) addedStyles_.push_back(copy.id);
    }
    return Error::None;
}

Result<IconId> ClipReader::copyTree(IconId clipIcon, const MapPlace& place) {
    // The copier's list grows over all calls, so `first` marks where this tree begins. If course
    // icon 40 is 3 in the clip and becomes 57 here, `copyOf_[40]` is 57.
    const size_t first = copier_.copies().size();
    const Result<IconId> copy = copier_.copyTree(clipIcon, place);
    for (const CopiedIcon& each : std::span(copier_.copies()).subspan(first))
        copyOf_[mappedNumber(tables_.sourceOfIcon, each.original.number())] = each.copy.number();
    // A copy that the table lacks lands under 0. Left there, it would make owner 0, which means
    // the whole file, look like an icon.
    copyOf_.erase(0);
    return copy;
}

// The order matters. Hyperlinks can bring more icons, which may own variables, and adopting needs
// all the maps filled. Back references are entered once the references are final. Placeholders
// wait until nothing can fail any more, since the destructor does not restore them.
Error ClipReader::finish(const VariableRenames& renames) {
    if (const Error error = copyHyperlinks(); failed(error)) return error;
    if (const Error error = defineVariables(renames); failed(error)) return error;
    defineFunctions();
    const std::vector<IconId> pasted = icons();
    for (const IconId icon : pasted) {
        if (const Error error = adopt(icon); failed(error)) return error;
    }
    if (!bkrefAddIcons(pasted)) return Error::OutOfMemory;
    finished_ = true;
    if (origin_) iconClipResolvePlaceholders(*origin_, copyOf_);
    // Only now is it known which icons the expressions name.
    std::ranges::for_each(pasted, makeTitleUnique);
    fileSetModified(destination_);
    return Error::None;
}

std::vector<IconId> ClipReader::icons() const {
    std::vector<IconId> icons;
    for (const CopiedIcon& each : copier_.copies()) icons.push_back(each.copy);
    return icons;
}

Error ClipReader::copyHyperlinks() {
    for (const TextStyleId style : addedStyles_) {
        // The copied style still holds its link by the source's number. Styles with the same link
        // share one copy, and a target that was itself pasted is not copied again.
        const uint16_t link = txtStyleLink(style).number();
        if (link == 0) continue;
        for (const IconId navigate : iconChildren(hyperlinkRoot(kClipFile))) {
            if (mappedNumber(tables_.sourceOfIcon, navigate.number()) != link || copyOf_.contains(link))
                continue;
            const Result<IconId> copy = copyTree(navigate, {hyperlinkRoot(destination_), ChildList::Main, 1});
            if (!copy) return copy.error();
        }
        if (copyOf_.contains(link)) txtStyleSetLink(txtStyleLock(style), copyOf_[link]);
    }
    return Error::None;
}

Error ClipReader::defineVariables(const VariableRenames& renames) {
    for (const auto& [source, inClip] : tables_.variables) {
        const IconId clipHolder(kClipFile, inClip.owner);
        const IconId holder(destination_, mappedNumber(copyOf_, source.owner));
        // Leaves out a variable whose owner was not copied, as happens to icons inside one that
        // goes to a library.
        if ((source.owner && !holder) || !varExists(clipHolder, VariableId(inClip.number))) continue;

        const bool renamed = !holder && renames.contains(inClip.number);
        const std::string name =
            renamed ? renames.at(inClip.number) : varName(clipHolder, VariableId(inClip.number));
        // Must be asked before `varDefine`, which makes the name exist. Just the variables of the
        // whole file are listed, as the destructor deletes from the file's holder.
        const bool isNew = varLookup(holder, name) == VariableId::None;
        const Result<VariableId> variable =
            varDefine(clipHolder, VariableId(inClip.number), holder, ExistingVariable::Keep, name);
        if (!variable) return variable.error();
        variableMap_[source] = raw(*variable);
        if (isNew && !holder) addedVariables_.push_back(*variable);
    }
    return Error::None;
}

void ClipReader::defineFunctions() {
    for (const auto& [source, inClip] : tables_.functions) {
        const std::optional<UserFunction> pasted = ucdGetFunction(kClipFile, FunctionId(inClip));
        const bool isNew = pasted && ucdFindFunction(destination_, pasted->name) == FunctionId::None;
        // It is added all the same, for the author to load the user code again.
        if (isNew && pasted->library.empty()) alertShow(Alert::UserCodePathMissing, pasted->name);
        const Result<FunctionId> function = ucdCopyFunction(kClipFile, FunctionId(inClip), destination_);
        if (function) functionMap_[source] = uint16_t(*function);
    }
}

Error ClipReader::adopt(IconId icon) {
    if (reading_ == ClipReading::Paste) iconStampModified(icon);
    // In a library the mark stays, because `iconClipFixLinks` chooses by it.
    if (!fileIsLibrary(destination_)) iconSetInfo(icon, sel::kLinkedMark, false);
    iconSetInfo(icon, sel::kNamedInExpression, false);
    iconSetInfo(icon, sel::kMayHoldReferences, true);
    const bool repointed = iconForEachReference(icon, [&](ReferenceEntry& entry) {
        repoint(entry.reference, icon);
        return true;
    });
    if (!repointed) return Error::DamagedFile;
    return iconPropDelete(icon, PropertyTag::BackReferences);
}

void ClipReader::repoint(IconReference& reference, IconId holder) const {
    if (reference.kind == ReferenceKind::TextStyle) {
        if (const uint16_t style = mappedNumber(styleMap_, reference.subId)) reference.subId = style;
        return;
    }
    if (reference.kind == ReferenceKind::Function) {
        if (const uint16_t function = mappedNumber(functionMap_, reference.subId)) reference.subId = function;
    }
    if (reference.kind == ReferenceKind::Variable) {
        // The key needs the owner's source number, so this comes before `setIconNumber`: variable
        // 7 of icon 40 is found under {7, 40}.
        const auto variable = variableMap_.find({reference.subId, reference.id.number()});
        if (variable != variableMap_.end()) reference.subId = variable->second;
    }
    // A placeholder may be one that the clipboard can still fill.
    if (!reference.id || (reference.isUnresolved() && reading_ == ClipReading::Undo)) return;
    const uint16_t number = presentNumberOf(reference.id.number(), holder);
    number ? reference.setIconNumber(number) : referenceLoseIcon(reference);
}

// In a library, an icon keeps references to itself alone. Elsewhere a copy wins over the icon that
// it was made from, so icons pasted together refer to each other. Without a copy, the survivors
// tell the present number: 12 stays 12 while that icon is valid, and gives 0 once it was cleared.
uint16_t ClipReader::presentNumberOf(uint16_t sourceIcon, IconId holder) const {
    const uint16_t copy = mappedNumber(copyOf_, sourceIcon);
    if (fileIsLibrary(destination_)) return copy == holder.number() ? copy : 0;
    if (copy || !origin_) return copy;
    const uint16_t survivor = mappedNumber(origin_->survivors, sourceIcon);
    return iconIsValid({destination_, survivor}) ? survivor : 0;
}

void iconClipFixLinks(std::span<const IconId> icons, FileIndex source, ClipReading reading) {
    const bool isUndo = reading == ClipReading::Undo;
    LinkFixAnswers answers;
    if (isUndo) answers.relink = true;
    for (const IconId icon : icons) {
        if (iconGetInfo(icon, sel::kLinkedMark)) {
            libLinkFix(kCourseFile, icon, fileFindIndex(source), fileFindIndex(icon.file()),
                       LinkFixQuestion::AfterPaste, answers);
        } else if (!isUndo) {
            // A pasted icon without the mark loses its link name; one that Undo brings back keeps
            // it.
            iconDeleteLinkName(icon);
        }
    }
}

}  // namespace loom
