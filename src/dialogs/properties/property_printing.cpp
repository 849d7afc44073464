/*
 * Prints the set options and filled fields of icons, each dialog under a heading. printOne picks
 * the dialogs that apply to an icon, and printWith makes the handler of each and walks its item
 * list. If an item has a print label, the lines come from the string table, at a place worked out
 * from the template id; otherwise they use the words of the dialog's layout, which are gathered by
 * control id before the items are walked.
 */
#include "dialogs/properties/property_printing.h"

#include <map>

#include "core/text/format.h"
#include "core/text/string_table.h"
#include "dialogs/properties/icon_dialog.h"
#include "engine/responses/response_options.h"
#include "mapwin/map/open_icon.h"
#include "platform/controls/layout_source.h"
#include "platform/system/paths.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "sysfuncs/properties/icon_expressions.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/printing/printing.h"
#include "toolkit/windows/window_types.h"

namespace loom {
namespace {

constexpr std::string_view kHeading = "%s: %s";
constexpr std::string_view kFieldLine = "%s %s";
constexpr char kLineEnd = '\r';
// printBase subtracts this from fifty times the template id: template 70 starts at text 100, so
// its label 3 is text 103.
constexpr int kPrintTextsBelow = 3400;

/// What the layout says of one control: its own text, the label in front of it and the texts of its options.
struct ControlWords {
    std::string text;
    // Stands before every line of a field or list choice; empty when no label precedes the
    // control.
    std::string label;
    // Keyed by option id, which printItem looks up with the value of the setting.
    std::map<int, std::string> options;
};

// Drops the ampersand that marks an access key and keeps the character after it: "&Font" gives
// "Font" and "R && D" gives "R & D". An ampersand at the very end has nothing to mark and stays.
std::string withoutMnemonics(std::string_view text) {
    std::string plain;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '&' && at + 1 < text.size()) ++at;
        plain += text[at];
    }
    return plain;
}

// Walks the layout in document order, so a label has to stand before the control it names. It goes
// on applying to the controls after it until another label replaces it or a node that is no
// control ends it. As it is local to each call, it reaches neither into nor out of a nested node.
void collectWords(const LayoutNode& node, std::map<int, ControlWords>& words) {
    std::string label;
    for (const LayoutNode& child : node.children) {
        if (child.is(ControlKind::Label) && child.id == 0) {
            label = withoutMnemonics(child.text);
            continue;
        }
        if (child.kind == LayoutKind::Control && child.id != 0) {
            ControlWords& control = words[child.id];
            control.text = withoutMnemonics(child.text);
            control.label = label;
            for (const LayoutNode& option : child.children) {
                if (option.kind == LayoutKind::Option)
                    control.options[option.id] = withoutMnemonics(option.text);
            }
        }
        collectWords(child, words);
        if (child.kind != LayoutKind::Control) label.clear();
    }
}

// Repeats the label on each line: "a\rb" with the label "Name:" prints "Name: a" and "Name: b".
// Empty text prints nothing, and a line end that closes the text adds no blank line.
void printField(std::string_view label, std::string_view text) {
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find(kLineEnd, start), text.size());
        printTextLine(label.empty() ? text.substr(start, end - start)
                                    : fmtPrintf(kFieldLine, label, text.substr(start, end - start)),
                      1);
        start = end + 1;
        if (start < text.size() && text[start] == '\n') ++start;
    }
}

void printItem(IconId icon, const DlgItemDesc& item, const ControlWords& words) {
    using enum DlgItemKind;
    const auto value = [&] { return iconGetSetting(icon, item.selector); };
    switch (item.kind) {
    case Check:
    case StateCheck:
        if (value() != 0) printTextLine(words.text, 1);
        return;
    case InvertedCheck:
        if (value() == 0) printTextLine(words.text, 1);
        return;
    case Radio:
        // Each button of a group is an item of its own, so just the one whose value matches the
        // setting prints.
        if (value() == item.value) printTextLine(words.text, 1);
        return;
    case List: {
        // A value that the layout has no option for prints nothing.
        const auto option = words.options.find(int(value()));
        if (option != words.options.end()) printField(words.label, option->second);
        return;
    }
    case Title: return;  // The heading names the icon.
    case Expression:
    case Calculation: return printField(words.label, iconExpressionText(icon, item.tag));
    case PropertyText:
    case PropertyDisplay: return printField(words.label, iconPropGetString(icon, item.tag));
    case PropertyPath: return printField(words.label, pathForPeople(iconPropGetString(icon, item.tag)));
    case PropertyPathList:
        return printField(words.label, pathListForPeople(iconPropGetString(icon, item.tag)));
    }
}

// ---- In the dialog's print texts

/// The dialog's print texts follow one another from here; the first is the heading.
int printBase(int templateId) { return templateId * 50 - kPrintTextsBelow; }

// One item with a print label is enough to choose the string table for the whole dialog.
bool hasPrintTexts(IconDialog& properties) {
    return std::ranges::any_of(properties.items().entries(),
                               [](const DlgItemDesc& item) { return item.printLabel != 0; });
}

/// One line for each line of the text, each in the words of the label.
void printEachLine(std::string_view label, std::string_view text) {
    // The label is itself the pattern that takes the line, unlike in printField, where it stands
    // in front.
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find(kLineEnd, start), text.size());
        printTextLine(fmtPrintf(label, text.substr(start, end - start)), 1);
        start = end + 1;
        if (start < text.size() && text[start] == '\n') ++start;
    }
}

void printLabelled(IconId icon, const IconDialog& properties, const DlgItemDesc& item, int label) {
    using enum DlgItemKind;
    const std::string& words = strLoadText(label);
    const auto value = [&] { return int(iconGetSetting(icon, item.selector)); };
    const auto printNamed = [&](int named) {
        // Names follow their label directly, value 0 first: for label text 103 and value 2 the
        // name is text 106. An empty text there prints nothing.
        if (const std::string& name = strLoadText(label + named + 1); !name.empty())
            printTextLine(fmtPrintf(words, name), 1);
    };
    switch (item.kind) {
    case Check:
    case StateCheck:
        if (value() != 0) printTextLine(words, 1);
        return;
    case InvertedCheck:
        if (value() == 0) printTextLine(words, 1);
        return;
    case Radio:
        if (value() == item.value) printNamed(item.value);
        return;
    case List: return printNamed(properties.printValue(icon, item, value()));
    case Title: return printTextLine(fmtPrintf(words, titleGet(icon)), 1);
    case Expression:
    case Calculation: return printEachLine(words, iconExpressionText(icon, item.tag));
    case PropertyText:
    case PropertyDisplay: return printEachLine(words, iconPropGetString(icon, item.tag));
    case PropertyPath: return printEachLine(words, pathForPeople(iconPropGetString(icon, item.tag)));
    case PropertyPathList: return printEachLine(words, pathListForPeople(iconPropGetString(icon, item.tag)));
    }
}

/// The dialog's own heading, or its caption when it has none.
std::string_view headingOf(IconId icon, IconDialog& properties, int templateId, std::string_view caption) {
    // The heading is the text at offset 0 of its template. When it is empty the result views the
    // caller's caption, which therefore has to outlive it.
    const std::string& own = strLoadText(printBase(properties.printHeadingTemplate(icon, templateId)));
    return own.empty() ? caption : std::string_view(own);
}

/// The heading names the icon unless an item prints its title. Without a heading of its own the dialog's
/// caption heads the printout.
void printInPrintTexts(IconId icon, IconDialog& properties, int templateId, std::string_view caption) {
    // Labels are counted from the template that printTemplate names, while headingOf asks
    // printHeadingTemplate, so the two can lie in different places.
    const int base = printBase(properties.printTemplate(templateId));
    const std::span<const DlgItemDesc> items = properties.items().entries();
    const bool titled = std::ranges::any_of(items, [&](const DlgItemDesc& item) {
        return item.kind == DlgItemKind::Title && properties.printLabel(icon, item) != 0;
    });
    const std::string_view heading = headingOf(icon, properties, templateId, caption);
    printHeading(titled ? std::string(heading) : fmtPrintf(kHeading, heading, titleGet(icon)));
    for (const DlgItemDesc& item : items) {
        // Offset 0 is the heading's place, so for an item it means no line.
        const uint16_t label = properties.printLabel(icon, item);
        if (label != 0 && properties.printsItem(icon, item))
            printLabelled(icon, properties, item, base + label);
        // Asked for every item, also those that print no line themselves.
        properties.printBeside(icon, item, base);
    }
    properties.printOwnLines(icon);
}

// ---- In the words of the dialog

void printWith(IconId icon, DialogId dialog) {
    const ParsedLayout layout = loadDialogLayout(int(dialog));
    // Owns the handler that properties points into, so it has to live to the end of the function.
    const std::shared_ptr<DlgHandler> handler = dlgMakeHandler(dialog);
    auto* properties = dynamic_cast<IconDialog*>(handler.get());
    const std::string caption = layout ? withoutMnemonics(layout->text) : iconTypeName(iconType(icon));
    if (properties && hasPrintTexts(*properties))
        return printInPrintTexts(icon, *properties, int(dialog), caption);
    const std::string_view heading =
        properties ? headingOf(icon, *properties, int(dialog), caption) : caption;
    printHeading(fmtPrintf(kHeading, heading, titleGet(icon)));
    if (!layout || !properties) return;

    std::map<int, ControlWords> words;
    collectWords(*layout, words);
    for (const DlgItemDesc& item : properties->items().entries()) {
        if (item.kind == DlgItemKind::Title || !properties->printsItem(icon, item)) continue;
        // A control that the layout lacks gets empty words here, so its field prints without a
        // label.
        printItem(icon, item, words[item.control]);
    }
    properties->printOwnLines(icon);
}

/// Under the caption of the window that edits it.
void printCalculation(IconId icon) {
    const ParsedLayout layout = loadDialogLayout(int(DialogId::Calculation));
    printHeading(fmtPrintf(kHeading, layout ? withoutMnemonics(layout->text) : "", titleGet(icon)));
    printField("", iconExpressionText(icon, PropertyTag::Calculation));
}

/// An icon attached to another also has the options of that branch, an interaction whose learner types the
/// options of its text field, and any icon its calculation.
void printOne(IconId icon) {
    // A window type's number doubles as the dialog's id, and printWith uses that id again to find
    // the layout and the print texts.
    printWith(icon, DialogId(raw(windTypeForIconProps(icon))));
    if (iconType(icon) == IconType::Interaction && respHasKind(icon, AttachKind::TextEntry))
        printWith(icon, DialogId::TextFieldProperties);
    if (const DialogId branch = mapAttachmentDialog(icon); branch != DialogId::None) printWith(icon, branch);
    if (iconPropHas(icon, PropertyTag::Calculation)) printCalculation(icon);
}

}  // namespace

void printIconProperties(std::span<const IconId> icons) {
    for (const IconId icon : icons) printOne(icon);
}

}  // namespace loom
