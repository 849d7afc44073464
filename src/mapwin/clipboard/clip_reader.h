// Bringing the icons of the open clip file into a course or a library, for Paste and for Undo.
#pragma once

#include "mapwin/clipboard/clip_state.h"
#include "mapwin/clipboard/tree_copier.h"
#include "text/styles/style_merging.h"

namespace loom {

/// New names for the clip's variables, by their numbers there.
using VariableRenames = std::map<uint16_t, std::string>;

enum class ClipReading : bool { Paste, Undo };

/// Use: `copyStyles`, `copyTree` for each icon, then `finish`. Unless that succeeds, all is taken back when
/// the reader goes.
class ClipReader {
public:
    /// `origin` is the clip's state when this run wrote it from the destination, and otherwise null.
    ClipReader(const ClipTables& tables, FileIndex destination, const ClipState* origin, ClipReading reading);
    ClipReader(const ClipReader&) = delete;
    ClipReader& operator=(const ClipReader&) = delete;
    ~ClipReader();

    /// Without this step the texts keep their style numbers.
    Error copyStyles(StyleMerging merging);
    /// A library takes the icon without those in it.
    Result<IconId> copyTree(IconId clipIcon, const MapPlace& place);
    /// Brings the hyperlinks and variables, and points all references at what they now mean.
    Error finish(const VariableRenames& renames = {});

    std::vector<IconId> icons() const;
    /// By the numbers that the icons had in their own file.
    const NumberMap& copyOf() const { return copyOf_; }

private:
    Error copyHyperlinks();
    Error defineVariables(const VariableRenames& renames);
    /// The loaded functions that the icons call, in the destination's numbers.
    void defineFunctions();
    Error adopt(IconId icon);
    void repoint(IconReference& reference, IconId holder) const;
    uint16_t presentNumberOf(uint16_t sourceIcon, IconId holder) const;

    const ClipTables& tables_;
    FileIndex destination_;
    const ClipState* origin_;
    ClipReading reading_;
    TreeCopier copier_;
    NumberMap copyOf_;
    NumberMap styleMap_;
    NumberMap functionMap_;
    std::map<ClipVariable, uint16_t> variableMap_;
    std::vector<TextStyleId> addedStyles_;
    std::vector<VariableId> addedVariables_;
    bool finished_ = false;
};

/// For icons that came into a library: the course's links that broke when they were cut may follow them.
void iconClipFixLinks(std::span<const IconId> icons, FileIndex source, ClipReading reading);

}  // namespace loom
