#pragma once

// The first tab of the Response dialog, which differs for each type of response.

#include <memory>

#include "dialogs/properties/property_frame.h"

namespace loom {

// The controls of the second tab that pages look at.
inline constexpr int kPerpetualItem = 131;
inline constexpr int kStatusItem = 137;
// The owner-drawn lists of the Event page.
inline constexpr int kSendersItem = 16;
inline constexpr int kEventsItem = 18;

/// The height of a row of the Event page's lists, which the dialog measures before any page is made.
int eventListRowHeight();

/// Lives while the response has its type.
class ResponsePage {
public:
    explicit ResponsePage(IconDialog& owner) : owner_(owner) {}
    virtual ~ResponsePage() = default;

    /// After the item table was loaded.
    virtual void load() {}
    /// What the item table does not store. After false the author knows why.
    virtual bool store() { return true; }
    virtual void onChanged(const DlgCommand&) {}
    /// The author may have changed something in another window.
    virtual void refresh() {}

    virtual void drawPicture(Dc, const Rect& /*inside*/) {}
    /// False when the row is not the page's to draw.
    virtual bool drawRow(const DlgDrawing&) { return false; }
    virtual void onStageMouseDown(Point) {}

protected:
    Window dialog() const { return owner_.dialog(); }
    IconId icon() const { return owner_.icon(); }
    /// Has a running piece follow the response's settings.
    void tellEngine() const;

    IconDialog& owner_;
};

std::unique_ptr<ResponsePage> makeAreaPage(IconDialog& owner, AttachKind type);
std::unique_ptr<ResponsePage> makeResponsePage(IconDialog& owner, AttachKind type);

/// For a Hot Spot or Hot Object response, when its properties are printed.
void printMatchKind(IconId response);

/// The entries of the page of one type of response.
DlgItems areaPageItems(AttachKind type);
DlgItems plainPageItems(AttachKind type);

}  // namespace loom
