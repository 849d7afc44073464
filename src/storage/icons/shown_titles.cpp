// The titles of icon_titles.h as the author sees and edits them.

#include "core/text/format.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "storage/document/course.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/libraries/open_files.h"
#include "storage/references/back_references.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

constexpr int kBlankTitleString = 6711;
constexpr int kFirstTypeNameString = 6972;
constexpr size_t kMaxFileTitleLength = 40;

bool standsForItsFile(IconId icon) {
    return icon.number() == (fileIsLibrary(icon.file()) ? kLibraryRootNumber : kTopIconNumber);
}

std::string fileTitle(FileIndex file) {
    const std::string title =
        file == kCourseFile ? courseDisplayTitle() : fileDisplayName(fileFindIndex(file));
    return strCopyN(title, kMaxFileTitleLength + 1);
}

// The title shown for a Conditional response is its compiled expression turned back into source
// text. Without stored code, or without a code host, the result is empty.
std::string conditionText(IconId icon) {
    const ByteView code = iconPropView(icon, PropertyTag::TitleExpression);
    return !code.empty() && iconHosts().code ? iconHosts().code->sourceText(icon, code) : "";
}

std::string hyperlinkStyleNames(IconId navigate) {
    return iconHosts().text ? iconHosts().text->styleNamesUsing(navigate) : "";
}

/// Stores both items, or neither.
TitleError storeCondition(IconId icon, ByteView code, ByteView dependencies) {
    // The whole list is copied first because a failure at the second item would otherwise leave
    // new code beside the dependencies of the former condition.
    const Bytes former = iconPropListCopy(icon);
    Error error = iconPropSet(icon, PropertyTag::TitleExpression, code);
    if (!failed(error))
        error = iconPropSet(icon, dependencyTagOf(PropertyTag::TitleExpression), dependencies);
    if (!failed(error)) return TitleError::None;
    (void)iconPropListStore(icon, former);
    return error == Error::OutOfMemory ? TitleError::OutOfMemory : TitleError::Failed;
}

TitleError setCondition(IconId icon, std::string_view text) {
    const IconHosts& hosts = iconHosts();
    if (!hosts.code || !hosts.dependencies) return TitleError::Failed;
    // The references have to be collected while the former condition is still stored; bkrefUpdate
    // is given them after the change.
    const std::optional<ReferenceList> former = iconCollectReferences(icon);
    if (!former) return TitleError::Failed;
    // Code and dependencies are both worked out before anything is stored, so text that does not
    // compile leaves the icon's condition as it was.
    const Result<Bytes, TitleError> code = hosts.code->compileCondition(icon, text);
    if (!code) return code.error();
    const Result<Bytes, TitleError> dependencies = hosts.dependencies->dependenciesOf(icon, *code);
    if (!dependencies) return dependencies.error();

    const TitleError error = storeCondition(icon, *code, *dependencies);
    if (error != TitleError::None) return error;
    return bkrefUpdate(icon, *former) ? TitleError::None : TitleError::Failed;
}

// Drops one leading '*' and the spaces after it; what is left matches anything when it is empty or
// begins with "--". So "*" and "* --note" give true, "*cat" and "**" give false.
bool patternMatchesAnything(std::string_view pattern) {
    if (pattern.starts_with('*'))
        pattern.remove_prefix(std::min(pattern.find_first_not_of(' ', 1), pattern.size()));
    return pattern.empty() || pattern.starts_with("--");
}

}  // namespace

std::string iconTypeName(IconType type) {
    return type == IconType::Free ? ""
                                  : strLoadText(kFirstTypeNameString, raw(type) - raw(IconType::Display));
}

// Conditions, icons that stand for their file and children of the hyperlink root get their text
// from elsewhere; other valid icons show the stored title. An invalid icon gives an empty text.
std::string titleGet(IconId icon) {
    if (!iconIsValid(icon)) return {};
    if (iconIsResponse(icon, AttachKind::Conditional)) return conditionText(icon);
    if (standsForItsFile(icon)) return fileTitle(icon.file());
    if (iconParent(icon) == hyperlinkRoot(icon.file())) return hyperlinkStyleNames(icon);
    return iconGetTitle(icon);
}

std::string titleGetOrDefault(IconId icon) {
    const std::string title = titleGet(icon);
    // A title of nothing but spaces and tabs counts as blank too.
    if (title.find_first_not_of(" \t") != std::string::npos) return title;
    return fmtPrintf(strLoadText(kBlankTitleString), iconTypeName(iconType(icon)), icon.bits());
}

// Joins the ancestors' titles and the icon's own with colons. The cut falls at the end, so a path
// that is too long loses the icon's own title first.
std::string iconPathTitle(IconId icon, size_t maxLength) {
    const std::vector<IconId> ancestors = iconAncestors(icon).toVector();
    std::string path;
    for (auto above = ancestors.rbegin(); above != ancestors.rend(); ++above) path += titleGet(*above) + ':';
    path += titleGet(icon);
    return path.substr(0, strFitBytes(path, std::min(maxLength, path.size())));
}

TitleError titleSet(IconId icon, std::string_view text) {
    // A condition goes its own way: its text is compiled, and neither the match-any flag nor
    // titleChanged is involved.
    if (iconIsResponse(icon, AttachKind::Conditional)) return setCondition(icon, text);
    titleUpdateExpressionFlag(icon, text);
    if (!iconSetTitle(icon, text)) return TitleError::OutOfMemory;
    if (!iconIsWithin(icon, libraryRoot(icon.file()))) notifyIconObservers(&IconObserver::titleChanged, icon);
    return TitleError::None;
}

void titleUpdateExpressionFlag(IconId icon, std::string_view text) {
    // The flag's byte has other uses in other responses. In a Hot Spot it is part of the response
    // area, so writing it there would alter the area's left edge.
    if (!iconIsResponse(icon, AttachKind::TextEntry)) return;
    const bool matchesAny = iconGetInfo(icon, sel::kIgnoreExtraWords) && patternMatchesAnything(text);
    if (matchesAny == iconGetInfo(icon, sel::kMatchAnyText)) return;
    iconSetInfo(icon, sel::kMatchAnyText, matchesAny);
    notifyIconObservers(&IconObserver::matchAnyTextChanged, icon);
}

void titleRefreshWindows(IconId icon) { notifyIconObservers(&IconObserver::titleNeedsShowing, icon); }

}  // namespace loom
