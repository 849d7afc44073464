// The settings of the course, as values of the language.

#include "lang/functions/binding.h"
#include "storage/document/course.h"
#include "storage/document/file_properties.h"
#include "storage/slots/file_slot.h"
#include "sysfuncs/target/target_functions.h"

namespace loom {
namespace {

// Lets scripts read and write the course's settings by converting between the language's Value and
// the storage side's FilePropertyValue. A read looks the property up by its symbol and hands
// whichever alternative it holds to the matching scriptValue overload. A write goes the other way
// through propertyValue and marks the course modified once the property has taken the setting.
// Window sizes travel as property lists in both directions.
Value scriptValue(const Value& value) { return value; }

// Without a size the list holds the type alone, which windowSizeOf reads back as a size still
// unset.
Value scriptValue(const WindowSizeValue& window) {
    if (!window.size) return valueNewPropertyList({{windowSizeTypeKey(), window.type}});
    return valueNewPropertyList(
        {{windowSizeTypeKey(), window.type},
         {windowSizeSizeKey(), valueNewPoint({window.size->width, window.size->height})}});
}

// A missing key, or a size that is no point, leaves that member at its default.
WindowSizeValue windowSizeOf(const ComplexObject& list) {
    WindowSizeValue window;
    if (const Value* type = list.property(windowSizeTypeKey())) window.type = type->symbol();
    if (const Value* size = list.property(windowSizeSizeKey())) {
        if (const std::optional<Point> point = pointValueGet(*size)) window.size = Size{point->x, point->y};
    }
    return window;
}

// Other kinds of value give nullopt, and setFileProperty then returns false without touching the
// course.
std::optional<FilePropertyValue> propertyValue(const Value& value) {
    if (value.isInteger()) return value.integer();
    if (value.isText()) return std::string(value.text());
    if (value.isSymbol()) return value.symbol();
    if (value.isPropertyList()) return windowSizeOf(*value.object());
    return std::nullopt;
}

// An unknown name and a property without a value both come back as an empty Value.
Value getFileProperty(SymbolId name) {
    const FileProperty* property = filePropsFind(name);
    const std::optional<FilePropertyValue> value = property ? filePropGet(*property) : std::nullopt;
    return value ? std::visit([](const auto& held) { return scriptValue(held); }, *value) : Value();
}

bool setFileProperty(SymbolId name, const Value& value) {
    const FileProperty* property = filePropsFind(name);
    const std::optional<FilePropertyValue> setting = propertyValue(value);
    if (!property || !setting || !filePropSet(*property, *setting)) return false;
    fileSetModified(kCourseFile);
    return true;
}

}  // namespace

void bindFilePropertyFunctions() {
    sysfnBind(SysFn::GetFileProperty, getFileProperty);
    sysfnBind(SysFn::SetFileProperty, setFileProperty);
}

}  // namespace loom
