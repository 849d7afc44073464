// The settings of a whole file. They lie in the 20 type bytes of its icon 1:
// iconGetInfo(topIcon(file), sel::kMenuBar).
#pragma once

#include "storage/icons/icon_options.h"
#include "storage/icons/icon_selector.h"
#include "storage/icons/icon_types.h"

namespace loom::sel {

// ---- The presentation window

/// Type byte 0, bit 1.
inline constexpr IconFlag kTitleBar{0x2000102};
/// Type byte 0, bit 2.
inline constexpr IconFlag kMenuBar{0x2000204};
/// Type byte 0, bit 3. kxOnReturn: resume, not restart.
inline constexpr IconFlag kResumeOnReturn{0x2000308};
/// Type byte 0, bits 4-7. kxWindowSize.
inline constexpr IconField<PresentationSize> kPresentationSize{0x20004F0};
/// Type byte 1, bit 2.
inline constexpr IconFlag kDesktopPattern{0x2010204};
/// Type byte 1, bit 5. The inverse of "Preserve System Colors".
inline constexpr IconFlag kReplaceSystemColors{0x2010520};
/// Type byte 1, bit 6.
inline constexpr IconFlag kOverlayMenu{0x2010640};
/// Type byte 7. Transition code.
inline constexpr IconSelector kReturnTransition{0x4070001};
/// Type byte 8, bit 7.
inline constexpr IconFlag kCenterOnScreen{0x2080780};
/// Type byte 10, bit 2.
inline constexpr IconFlag kWindows31Metrics{0x20A0204};
/// Type byte 10, bit 3.
inline constexpr IconFlag kTaskBar{0x20A0308};
/// Type byte 10, bit 4.
inline constexpr IconFlag kMatchWindowColor{0x20A0410};
/// Type byte 10, bit 5.
inline constexpr IconFlag kStandardAppearance{0x20A0520};

// ---- File names

/// Type byte 10, bit 6. kxWindowsNames; clear: DOS names.
inline constexpr IconFlag kLongFileNames{0x20A0640};
/// Type byte 10, bit 7. kxWindowsPaths; clear: drive-based paths.
inline constexpr IconFlag kUncPaths{0x20A0780};

// ---- Tracking

/// Type byte 10, bit 0.
inline constexpr IconFlag kTrackScore{0x20A0001};
/// Type byte 10, bit 1.
inline constexpr IconFlag kTrackAllInteractions{0x20A0102};
/// Type byte 11, bit 5.
inline constexpr IconFlag kLogoutUponExit{0x20B0520};
/// Type byte 11, bit 6.
inline constexpr IconFlag kTrackTimeout{0x20B0640};
/// Type byte 11, bit 7.
inline constexpr IconFlag kTrackTime{0x20B0780};

// ---- Packaging

/// Type byte 1, bit 4. kxPackRunLink.
inline constexpr IconFlag kPackResolveLinksAtRuntime{0x2010410};
/// Type byte 2, bit 0. kxPackLibInternal.
inline constexpr IconFlag kPackLibrariesInternally{0x2020001};
/// Type byte 2, bit 1.
inline constexpr IconFlag kPackDefaultNames{0x2020102};
/// Type byte 8, bits 0-1. kxPackRunTime.
inline constexpr IconField<PackRuntime> kPackRuntime{0x2080003};
/// Type byte 8, bit 6. kxPackMediaInternal.
inline constexpr IconFlag kPackMediaInternally{0x2080640};

// ---- Importing texts

/// Type byte 8, bit 2: imported texts scroll.
inline constexpr IconFlag kTextImportScrolls{0x2080204};
/// Type byte 8, bit 3: a hard page break of an imported text starts no new display icon.
inline constexpr IconFlag kTextImportIgnoresBreaks{0x2080308};

// ---- Navigation and searching

/// Type byte 1, bits 0-1.
inline constexpr IconField<NavFindIn> kPageFinderFindIn{0x2010003};
/// Type byte 2, bit 2.
inline constexpr IconFlag kCloseWhenPageSelected{0x2020204};
/// Type byte 2, bit 7.
inline constexpr IconFlag kSortPagesByTitle{0x2020780};
/// Type bytes 3-4. Icon number last shown; 0 for the found pages.
inline constexpr IconSelector kPageFinderFramework{0x4030002};
/// Type bytes 5-6. 0 means 999.
inline constexpr IconSelector kMaxRecentPages{0x4050002};
/// Type byte 8, bit 4.
inline constexpr IconFlag kHighlightFoundWords{0x2080410};

// ---- Authoring windows

/// Type byte 2, bit 3.
inline constexpr IconFlag kConnectionsWithin{0x2020308};
/// Type byte 2, bit 4.
inline constexpr IconFlag kConnectionsFrom{0x2020410};
/// Type byte 2, bit 5.
inline constexpr IconFlag kConnectionsTo{0x2020520};
/// Type byte 2, bit 6.
inline constexpr IconFlag kKeywordsWithinNestedIcons{0x2020640};
/// Type byte 8, bit 5.
inline constexpr IconFlag kMapScrollBars{0x2080520};
/// Type byte 9. Free for all types.
inline constexpr IconField<IconType> kKeywordsTypeFilter{0x4090001};

}  // namespace loom::sel
