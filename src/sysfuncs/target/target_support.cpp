/*
 * Turns what scripts pass in into symbols and files, and what the functions find into status
 * reports and property lists.
 */
#include "sysfuncs/target/target_support.h"

#include "components/media/media_link.h"
#include "core/files/file_ref_disk.h"
#include "lang/values/lists.h"
#include "storage/document/course.h"
#include "sysfuncs/reporting.h"

namespace loom {

bool symbolIs(SymbolId symbol, std::string_view name) {
    // Without the first test, an absent symbol would match whenever the lookup itself gave `None`.
    return symbol != SymbolId::None && symbol == symLookup(name);
}

Result<FileRef> sfFileArgument(std::string_view name) {
    if (name.size() > kMaxPathLength) return Error::InvalidArgument;
    // A path as other platforms store it, with colons for separators, names the same file here.
    FileRef file = fileRefFromPath(mlinkNormalizePath(name));
    // A bare file name gets the course's folder before the path is resolved, so that the default
    // folder does not decide for it.
    if (fileRefGetFolder(file).empty()) fileRefSetFolder(file, fileRefGetFolder(currentCourse().ref));
    fileRefResolveAgainstDefault(file);
    return file;
}

int sfSetEvalStatus(ExprError status, IconId icon, std::string_view name) {
    std::string subject;
    if (status == ExprError::NoSuchIcon) subject = std::to_string(int32_t(icon.bits()));
    if (status == ExprError::UndefinedVariable || status == ExprError::AmbiguousTitle) subject = name;
    reportEvalStatus(status, subject);
    return raw(status);
}

Value sfPropertyList(const NamedValues& properties) {
    const Value list = valueNewPropertyList();
    for (const auto& [name, value] : properties) {
        // One failed append gives up the whole list; callers get an empty value, not a partial
        // list.
        if (!list.object() || failed(list.object()->appendProperty(symIntern(name), value))) return {};
    }
    return list;
}

}  // namespace loom
