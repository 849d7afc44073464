// Editing a display: opening it, choosing tools, and telling what it holds.
#include <sstream>

#include "displayedit/objects/edited_list.h"
#include "displayedit/session/session.h"
#include "displayedit/tools/tools.h"
#include "drive/topics.h"
#include "graphics/display/shape_objects.h"
#include "platform/text/code_page.h"
#include "storage/document/course.h"
#include "storage/icons/icon_titles.h"
#include "text/display/text_display_object.h"
#include "toolkit/windows/registry.h"

namespace loom::drive {
namespace {

/// By the alternatives of `PigShape`.
constexpr std::string_view kShapeNames[] = {"rect", "oval", "roundrect", "arc", "line", "polygon"};

// Declared ahead because the two overloads call each other: a group describes its list of members,
// and a list describes its objects.
std::string describe(const DisplayList& list);

// Members make a group, then comes the test for text, then for a shape, and what is left is called
// a picture. A selected rectangle reads "*rect 10 20 60 40", with left, top, right and bottom,
// while a text gives its left and top and its characters.
std::string describe(DisplayObject& object) {
    std::ostringstream out;
    const Rect& at = object.bounds();
    if (object.isSelected()) out << '*';
    if (const DisplayList* members = object.members())
        return out.str() + "group (" + describe(*members) + ")";
    if (const auto* text = dynamic_cast<TextDisplayObject*>(&object)) {
        out << "text " << at.left << ' ' << at.top << " \"" << toUtf8(text->text().text) << '"';
        return out.str();
    }
    const auto* shape = dynamic_cast<ShapeObject*>(&object);
    // The index of the shape's alternative picks the name, so kShapeNames must keep the same order
    // and length as PigShape.
    out << (shape ? kShapeNames[shape->shape().index()] : "picture");
    out << ' ' << at.left << ' ' << at.top << ' ' << at.right << ' ' << at.bottom;
    return out.str();
}

std::string describe(const DisplayList& list) {
    std::string all;
    for (DisplayObject& object : list.backToFront()) {
        // Hidden objects are left out, so positions in the result can differ from those in the
        // list.
        if (object.isShown()) all += (all.empty() ? "" : ", ") + describe(object);
    }
    return all;
}

void needSession() {
    if (!dispEditCurrentIcon()) throw Failure{"editor", "no display is being edited"};
}

void edit(Call& call) {
    const IconId icon = iconFindByTitle(kCourseFile, fromUtf8(call.argument));
    // This turns down an icon that would open in another kind of window. needSession then confirms
    // that windOpen really began an edit.
    if (windTypeForIconOpen(icon) != WindowType::Toolbox) throw Failure{"editor", "there is no such display"};
    windOpen(WindowType::Toolbox, icon.bits());
    needSession();
}

void chooseTool(Call& call) {
    needSession();
    for (int index = 0; index < kToolCount; ++index) {
        if (tbToolName(ToolId(index)) == call.argument) tbSelectTool(ToolId(index));
    }
    // The tool is read back after the attempt, so an unknown name and a refused choice both end in
    // the same failure. Without an argument the comparison is skipped and the current tool is just
    // reported.
    call.value = tbToolName(tbCurrentTool());
    if (!call.argument.empty() && call.value != call.argument)
        throw Failure{"editor", "the tool was refused"};
}

}  // namespace

void addEditorCommands(CommandTable& table) {
    table["edit"] = {"TITLE: opens that icon's display for editing", edit};
    table["endedit"] = {"closes the toolbox, which stores the display", [](Call&) {
                            needSession();
                            if (!dispEditEnd()) throw Failure{"editor", "the display stays open"};
                        }};
    table["tool"] = {"[NAME]: chooses a tool, such as Rounded Rectangle; VALUE is the current one",
                     chooseTool};
    table["objects"] = {"VALUE is the edited objects from back to front, with a * before the selected ones",
                        [](Call& call) {
                            needSession();
                            call.value = describe(tbEditedList());
                        }};
}

}  // namespace loom::drive
