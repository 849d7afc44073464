#pragma once

// The measuring that layout, hit tests and drawing share, so that they cannot disagree.

#include <unordered_map>

#include "text/layout/paragraph_info.h"

namespace loom {

/// Where the characters of one line stand, with its tabs and justification.
struct LineEdges {
    TextRange range;
    std::vector<int> x;  ///< One for each position of the range, and one for its end.

    int at(int position) const { return x[std::clamp(position, range.start, range.end) - range.start]; }
};

/// Lasts for one operation, during which the characters and runs stay as they are.
class TextMeasurer {
public:
    struct Face {
        Font font;
        FontLineMetrics metrics;
        FontStyles styles;
        Color colour;
    };

    /// How far some characters reach.
    struct Fit {
        int end = 0;
        int width = 0;  ///< Without the blanks at which a line was broken.
    };

    explicit TextMeasurer(const TextObject& object) : object_(object) {}

    const Face& faceOf(const TextRun& run);
    /// The width of one character; 0 for a hidden one and for a CR, that of a blank for a tab.
    int advanceAt(int position);

    /// Where the paragraph's line at that position begins before it is aligned.
    int indentedLeft(const ParaInfo& paragraph, int start) const;
    /// The line that begins at `start`. It has at least one character unless that is the end of the text.
    Fit fitLine(const ParaInfo& paragraph, int start);
    LineEdges edgesOf(int line);

private:
    bool endsSegment(int position) const;
    Fit fitSegment(int start, int room);
    std::optional<int> tabEnd(const ParaInfo& paragraph, int position, int x, int lineLeft);
    int widthBeforePoint(int start, int most);
    std::vector<int> stretchPoints(TextRange range) const;
    void justify(LineEdges& edges, int right) const;

    const TextObject& object_;
    std::unordered_map<uint16_t, Face> faces_;
    TextRange currentRun_;
    std::optional<Font> currentFont_;  ///< None for a hidden run.
};

}  // namespace loom
