// The media files that icons link to.

#include "components/media/linked_media_tags.h"
#include "components/media/media_link.h"
#include "core/text/strings.h"
#include "engine/kernel/icon_evaluation.h"
#include "lang/code/source_text.h"
#include "lang/functions/binding.h"
#include "lang/interpreter/icon_expressions.h"
#include "mapwin/map/place.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_walk.h"
#include "storage/libraries/link_resolve.h"
#include "sysfuncs/target/media_import.h"
#include "sysfuncs/target/target_functions.h"
#include "sysfuncs/target/target_support.h"

namespace loom {
namespace {

/// Where the file's name starts: after the last separator, counted by characters, since the second byte of
/// a double-byte character can be a backslash.
size_t nameStartOf(std::string_view path) {
    // In an address only the slash separates. In a file path the colon counts too, so "C:a.bmp"
    // splits after the colon.
    const std::string_view separators = mediaLinkIsAddress(path) ? "/" : "/\\:";
    size_t last = kNotFound;
    for (size_t at = strPBrk(path, separators); at != kNotFound; at = strPBrk(path, separators, at + 1))
        last = at;
    // For "C:\art\a.bmp" the last separator is at 6, so the name starts at 7. Without a separator
    // the whole path is the name; after a trailing one the name is empty.
    return last == kNotFound ? 0 : last + 1;
}

// The title and the path come from the resolved owner, while IconID stays the icon that was
// walked. An expression that cannot be evaluated falls back to an empty Evaluation, so the link is
// still listed.
Value describeLink(IconId icon, PropertyTag tag, const CompiledCode& code) {
    const IconId owner = libResolveIcon(icon);
    const std::string path = valueToText(exEvalIconExpr(owner, tag).value_or(Evaluation()).value);
    const size_t nameStart = nameStartOf(path);
    // For a single string the file name is cut from the path; for any other expression MediaFile
    // shows the link's own text, though MediaPath still comes from the evaluated value.
    const bool literal = exprIsSingleString(code);
    return sfPropertyList(
        {{"IconID", Value(icon)},
         {"IconTitle", titleGet(owner)},
         {"Literal", int32_t(literal)},
         {"MediaPath", path.substr(0, nameStart)},
         {"MediaFile", literal ? path.substr(nameStart) : MediaLink(icon, tag).shownText()}});
}

Value externalMedia(IconId start) {
    if (!iconIsValid(start)) {
        reportEvalStatus(ExprError::BadParameter);
        return valueNewList();
    }
    std::vector<Value> links;
    // Any icon of a library widens the walk to the whole library, starting at its root.
    for (const IconId icon : iconSubtree(iconIsInLibrary(start) ? libraryRoot(start.file()) : start)) {
        if (!iconHasMediaLink(icon)) continue;
        const IconId owner = libResolveIcon(icon);
        // An icon gives one entry for each tag that holds code, so it can appear more than once.
        for (const PropertyTag tag : mediaLinkedFileTags(owner)) {
            if (const Result<CompiledCode> code = iconPropCode(owner, tag))
                links.push_back(describeLink(icon, tag, *code));
        }
    }
    reportEvalStatus(ExprError::None);
    return valueNewList(links);
}

// Leaving out the last argument counts as 0, which links to the file.
Error importMedia(IconId icon, std::string_view name, std::optional<int> internal) {
    return sfImportMedia(icon, name, internal.value_or(0) != 0);
}

}  // namespace

void bindMediaLinkFunctions() {
    sysfnBind(SysFn::GetExternalMedia, externalMedia);
    sysfnBind(SysFn::ImportMedia, reportingIoStatus(importMedia));
}

}  // namespace loom
