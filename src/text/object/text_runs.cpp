/*
 * Derives the style runs of a text from its items, and looks up, splits and merges them between
 * rebuilds. A rebuild sorts the ends of the items, walks over them once, and lays the styles
 * active at each stretch over the file's default; each combination becomes a shared style whose
 * number the run holds. Whether a run is hidden does not follow from the items, so it is carried
 * over from the old runs by start position. Functions that take a const object read the runs as
 * they stand, so after a change of items `textObjRuns` must come first.
 */
#include "text/object/text_runs.h"

#include <map>
#include <set>

#include "text/fonts/font_map.h"
#include "text/styles/style_merging.h"

namespace loom {
namespace {

/// Lays styles over the default one. A size of the other platform is mapped for the face that it meets.
class StyleCombiner {
public:
    explicit StyleCombiner(const TextStyle& defaults) {
        txtStyleCopyAttributes(defaults, combined_);
        if (isForeign(defaults)) foreignSize_ = otherSizeOf(defaults);
    }

    void add(const TextStyle& style) {
        txtStyleCopyAttributes(style, combined_);
        const bool setsFace = style.sets(TextAttribute::Face);
        const bool setsSize = style.sets(TextAttribute::Size);
        // The size is remembered unmapped, so that each later face maps it afresh rather than
        // mapping a result again. A style with a size of this platform ends that.
        if (setsSize) foreignSize_ = isForeign(style) ? std::optional(otherSizeOf(style)) : std::nullopt;
        // A style that sets both brings a size for its own face, and one that sets neither changes
        // no pairing. Only one of the two alone makes a new pair of face and size.
        if (setsFace != setsSize && foreignSize_) mapSize(*foreignSize_);
    }

    const TextStyle& combined() const { return combined_; }

private:
    static bool isForeign(const TextStyle& style) {
        return style.sets(TextAttribute::Face) ? fontSpecIsByMetrics(fontSpecLock(txtStyleFontSpecId(style)))
                                               : style.slotFlags.has(TextStyleFlag::FaceByMetrics);
    }

    static int otherSizeOf(const TextStyle& style) {
        const int size = fontSpecLock(txtStyleFontSpecId(style)).otherPart.pointSize;
        return size != 0 ? size : style.pointSize;
    }

    void mapSize(int size) {
        const FontNameId face = combined_.fontNameId;
        const std::optional<int> mapped = fontmapMapSize(
            TextPlatform::Other, fontNameGet(face, TextPlatform::Other), fontNameGet(face), size);
        if (mapped && *mapped != combined_.pointSize) txtStyleSetSize(combined_, *mapped);
    }

    TextStyle combined_;
    std::optional<int> foreignSize_;
};

struct ItemEdge {
    /// At one position a field ends before anything else happens, and starts after it.
    enum class Turn : uint8_t { FieldEnd, Other, FieldStart };

    int position = 0;
    Turn turn = Turn::Other;
    size_t item = 0;
    bool isStart = false;

    // The order of the members is the sort order. At one position, edges of the same turn go by
    // item index, so among styles that start together the later made one wins.
    friend auto operator<=>(const ItemEdge&, const ItemEdge&) = default;
};

std::vector<ItemEdge> sortedEdges(const std::vector<TextItem>& items) {
    using Turn = ItemEdge::Turn;
    std::vector<ItemEdge> edges;
    for (size_t index = 0; index < items.size(); ++index) {
        const TextItem& item = items[index];
        // An empty item must give no edges: its end would sort before its start, and its style or
        // field would then stay open to the end of the text.
        if (item.kind == TextItemKind::Mark || item.range.empty()) continue;
        const bool isField = item.kind == TextItemKind::Field;
        edges.push_back({item.range.start, isField ? Turn::FieldStart : Turn::Other, index, true});
        edges.push_back({item.range.end, isField ? Turn::FieldEnd : Turn::Other, index, false});
    }
    std::ranges::sort(edges);
    return edges;
}

/// Makes the runs in one walk over the edges of the items.
class RunBuilder {
public:
    explicit RunBuilder(const TextObject& object) : object_(object) {
        for (const TextRun& run : object.runs) {
            if (run.hidden) hiddenStarts_.insert(run.start);
        }
    }

    /// Nothing when the style table is full.
    std::optional<std::vector<TextRun>> build() {
        int start = 0;
        bool insideField = false;
        for (const ItemEdge& edge : sortedEdges(object_.items)) {
            if (edge.turn == ItemEdge::Turn::FieldEnd) insideField = false;
            // Comes before the edge changes `active_`, because the run being closed has the styles
            // that held until here. Inside a field no run is closed, so a field stays one run,
            // with the styles still active at its end. A style {3,7} in ten bytes gives runs at 0,
            // 3 and 7.
            if (edge.position != start && !insideField) addRun(std::exchange(start, edge.position));
            if (edge.turn == ItemEdge::Turn::FieldStart) insideField = true;

            if (!object_.items[edge.item].isStyle()) continue;
            if (edge.isStart)
                active_.push_back(edge.item);
            else
                std::erase(active_, edge.item);
        }
        // A text without characters or items still gets its one run, while items that reach the
        // end of the text leave no empty run behind them.
        if (start < object_.length() || start == 0) addRun(start);
        const bool complete = std::ranges::none_of(runs_, [](const TextRun& run) { return run.style == 0; });
        return complete ? std::optional(std::move(runs_)) : std::nullopt;
    }

private:
    void addRun(int start) { runs_.push_back({start, activeStyle(), hiddenStarts_.contains(start)}); }

    uint16_t activeStyle() {
        std::vector<int32_t> numbers;
        for (const size_t item : active_) numbers.push_back(object_.items[item].data);
        // The key keeps the order of the styles, since the later ones win: 3 then 5 is another
        // combination than 5 then 3. Stretches with the same list are combined only once.
        const auto [known, isNew] = combinations_.try_emplace(std::move(numbers));
        if (isNew) {
            StyleCombiner combiner(txtStyleLock(defaultTextStyle(object_.fileIndex)));
            for (const int32_t number : known->first) combiner.add(txtStyleLock(object_.styleId(number)));
            known->second =
                txtStyleShared(combiner.combined(), TextStyleKind::DefaultCopy, object_.fileIndex).number();
        }
        return known->second;
    }

    const TextObject& object_;
    std::set<int> hiddenStarts_;
    std::vector<size_t> active_;  ///< In the order of their starts; the later ones win.
    std::map<std::vector<int32_t>, uint16_t> combinations_;
    std::vector<TextRun> runs_;
};

/// Gives the index of the run that now starts there.
size_t splitRunAt(TextObject& object, int position) {
    // A position at the end gives the number of runs, which serves the caller as the end of its
    // loop.
    if (position >= object.length()) return object.runs.size();
    const size_t index = textObjRunAt(object, position);
    TextRun rest = object.runs[index];
    // A run that already starts there is left whole; otherwise the rest, with the same style and
    // hiding, becomes a run of its own.
    if (std::exchange(rest.start, position) == position) return index;
    object.runs.insert(object.runs.begin() + index + 1, rest);
    return index + 1;
}

}  // namespace

TextStyleId txtStyleShared(const TextStyle& attributes, TextStyleKind kind, FileIndex file) {
    // The candidate takes a place in the table before it is compared, so a free place is needed
    // even when an equal style exists.
    const TextStyleId added = txtStyleAlloc(kind, file);
    if (!added) return {};
    txtStyleCopyAttributes(attributes, txtStyleLock(added));
    const TextStyleId same = txtStyleFindSame(added);
    if (same) txtStyleFree(added);
    return same ? same : added;
}

Error textObjRebuildRuns(TextObject& object) {
    // The flag is cleared before the attempt. After a failure the earlier runs stay in use, and
    // the next attempt comes when the runs are marked stale again.
    if (!std::exchange(object.runsStale, false)) return Error::None;
    std::optional<std::vector<TextRun>> runs = RunBuilder(object).build();
    if (!runs) return Error::OutOfMemory;
    object.runs = std::move(*runs);
    textObjInvalidateLayout(object);
    return Error::None;
}

const std::vector<TextRun>& textObjRuns(TextObject& object) {
    static_cast<void>(textObjRebuildRuns(object));
    return object.runs;
}

size_t textObjRunAt(const TextObject& object, int position) {
    const auto after = std::ranges::upper_bound(object.runs, position, {}, &TextRun::start);
    // With runs at 0, 4 and 9, position 4 gives index 1 and any position from 9 on gives 2. Where
    // runs share a start, the last of them is found.
    return std::max<ptrdiff_t>(after - object.runs.begin(), 1) - 1;
}

TextRange textObjRunRange(const TextObject& object, size_t run) {
    return {object.runs[run].start,
            run + 1 < object.runs.size() ? object.runs[run + 1].start : object.length()};
}

const TextStyle& textRunStyle(const TextObject& object, const TextRun& run) {
    const TextStyle& style = txtStyleLock(object.styleId(run.style));
    // A style that sets no face is no complete one, so the default style stands in.
    return style.sets(TextAttribute::Face) ? style : txtStyleLock(defaultTextStyle(object.fileIndex));
}

const TextStyle& textObjRunStyleAt(TextObject& object, int position) {
    const std::vector<TextRun>& runs = textObjRuns(object);
    return textRunStyle(object, runs[textObjRunAt(object, position)]);
}

void textObjMergeRuns(TextObject& object) {
    std::vector<TextRun> merged;
    for (size_t index = 0; index < object.runs.size(); ++index) {
        const TextRun& run = object.runs[index];
        // A deletion moves the starts within it to one position, which leaves empty runs.
        if (textObjRunRange(object, index).empty()) continue;
        const bool continues = !merged.empty() && merged.back().style == run.style;
        // Hidden runs are not joined even to each other, so that each keeps the start by which a
        // rebuild finds it.
        if (!continues || run.hidden || merged.back().hidden) merged.push_back(run);
    }
    // The runs may never be empty; a text that has lost all its characters keeps its first style,
    // visible.
    if (merged.empty()) merged.push_back({.style = object.runs.front().style});
    object.runs = std::move(merged);
}

void textObjSetRunHidden(TextObject& object, TextRange range, bool hidden) {
    // The start is split first, because a split inserts a run and would shift an index taken for
    // the end. In a single run of 20 bytes, {5,9} gives runs at 0, 5 and 9, and only index 1 is
    // changed.
    const size_t first = splitRunAt(object, range.start);
    const size_t end = splitRunAt(object, range.end);
    for (size_t index = first; index < end; ++index) object.runs[index].hidden = hidden;
    textObjInvalidateLayout(object, range.start);
}

std::vector<TextRange> textObjHiddenRanges(TextObject& object) {
    std::vector<TextRange> hidden;
    const std::vector<TextRun>& runs = textObjRuns(object);
    for (size_t index = 0; index < runs.size(); ++index) {
        if (runs[index].hidden) hidden.push_back(textObjRunRange(object, index));
    }
    return hidden;
}

}  // namespace loom
