// The rows of a library window: where their fields lie, what they show and how they sort.
#pragma once

#include <optional>
#include <string>

#include "core/ids.h"
#include "platform/drawing/dc.h"

namespace loom {

/// The columns are stored as a library's sort column, and are the ids of their buttons.
enum class LibraryField : uint8_t { Link = 1, Icon, Color, Title, Date, LinkName, Description };

inline constexpr LibraryField kLibraryColumns[] = {LibraryField::Link,  LibraryField::Icon,
                                                   LibraryField::Color, LibraryField::Title,
                                                   LibraryField::Date,  LibraryField::LinkName};

constexpr bool isEditableField(LibraryField field) {
    return field == LibraryField::Title || field == LibraryField::LinkName ||
           field == LibraryField::Description;
}

/// Rectangles are relative to a row's top left corner.
struct LibWindowLayout {
    bool compact = false;  ///< Without the line for the description.

    static int countHeight();
    static int listTop();
    static int columnLeft(LibraryField column);
    static int columnRight(LibraryField column);
    int rowHeight() const;
    Rect fieldRect(LibraryField field) const;
    std::optional<LibraryField> fieldAt(Point inRow) const;
};

const std::string& libColumnCaption(LibraryField column);
/// Empty for the fields that are pictures.
std::string libFieldText(IconId icon, LibraryField field);
/// A title or a link name, as short as alerts show it.
std::string libNameInAlert(std::string_view name);
void libWindowDrawRow(Dc dc, IconId icon, const LibWindowLayout& layout, Point corner);
/// In rising order; two icons never count as equal.
bool libRowPrecedes(IconId a, IconId b, LibraryField column);

}  // namespace loom
