/*
 * Answers requests for interface colours from the Qt palette, either straight from a palette role
 * or by mixing roles with each other or with black. The palette is read anew on each call, so a
 * changed theme shows at the next request and callers should not hold on to old colours.
 */
#include "platform/drawing/system_colors.h"

#include <QGuiApplication>
#include <QPalette>

#include "platform/qt/application.h"
#include "platform/qt/drawing_conversions.h"

namespace loom {

Color systemColor(SystemColor part) {
    // This has to come first, as the palette belongs to the application.
    ensureQtApplication();
    const QPalette palette = QGuiApplication::palette();
    const auto role = [&palette](QPalette::ColorRole which) {
        // The active group is used for all parts, the inactive captions included.
        return fromQColor(palette.color(QPalette::Active, which));
    };
    // Derives shades from the window colour, so they follow the theme.
    const auto shadedFace = [&role](int percent) {
        return mixColors(role(QPalette::Window), kBlack, percent);
    };
    switch (part) {
    case SystemColor::ScrollBar: return shadedFace(6);
    case SystemColor::Workspace: return shadedFace(30);
    case SystemColor::Window: return role(QPalette::Base);
    case SystemColor::WindowFrame: return shadedFace(55);
    case SystemColor::WindowText: return role(QPalette::Text);
    case SystemColor::Highlight:
    case SystemColor::ActiveCaption: return role(QPalette::Highlight);
    case SystemColor::HighlightText:
    case SystemColor::ActiveCaptionText: return role(QPalette::HighlightedText);
    case SystemColor::ButtonFace: return role(QPalette::Window);
    case SystemColor::ButtonShadow: return shadedFace(30);
    case SystemColor::ButtonDarkShadow: return shadedFace(55);
    case SystemColor::ButtonLight: return mixColors(role(QPalette::Window), role(QPalette::Light), 50);
    case SystemColor::ButtonHighlight: return role(QPalette::Light);
    case SystemColor::ButtonText:
    case SystemColor::InactiveCaptionText: return role(QPalette::WindowText);
    case SystemColor::GrayText: return mixColors(role(QPalette::Window), role(QPalette::WindowText), 40);
    case SystemColor::InactiveCaption: return shadedFace(12);
    case SystemColor::Tooltip: return role(QPalette::ToolTipBase);
    case SystemColor::TooltipText: return role(QPalette::ToolTipText);
    }
    // Reached just for a value that matches no case.
    return kBlack;
}

}  // namespace loom
