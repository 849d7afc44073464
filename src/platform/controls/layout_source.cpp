#include "platform/controls/layout_source.h"

#include <charconv>

#include "platform/base/resources.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr std::string_view kFolder = "dialogs/";
constexpr int kDeepestInclude = 8;

struct Keyword {
    std::string_view word;
    LayoutKind kind;
    ControlKind control = ControlKind::Label;
};

constexpr Keyword kKeywords[] = {
    {"dialog", LayoutKind::Dialog},
    {"column", LayoutKind::Column},
    {"row", LayoutKind::Row},
    {"buttons", LayoutKind::Buttons},
    {"form", LayoutKind::Form},
    {"grid", LayoutKind::Grid},
    {"stack", LayoutKind::Stack},
    {"page", LayoutKind::Page},
    {"space", LayoutKind::Space},
    {"stretch", LayoutKind::Stretch},
    {"option", LayoutKind::Option},
    {"label", LayoutKind::Control, ControlKind::Label},
    {"picture", LayoutKind::Control, ControlKind::Picture},
    {"line", LayoutKind::Control, ControlKind::Separator},
    {"group", LayoutKind::Control, ControlKind::GroupBox},
    {"button", LayoutKind::Control, ControlKind::PushButton},
    {"check", LayoutKind::Control, ControlKind::CheckBox},
    {"radio", LayoutKind::Control, ControlKind::RadioButton},
    {"edit", LayoutKind::Control, ControlKind::Edit},
    {"text", LayoutKind::Control, ControlKind::MultiLineEdit},
    {"list", LayoutKind::Control, ControlKind::List},
    {"combo", LayoutKind::Control, ControlKind::Combo},
    {"scrollbar", LayoutKind::Control, ControlKind::ScrollBar},
    {"tabs", LayoutKind::Control, ControlKind::TabStrip},
    {"custom", LayoutKind::Control, ControlKind::Custom},
};

constexpr std::pair<std::string_view, ControlStyle> kStyles[] = {
    {"default", ControlStyle::Default},
    {"drawn", ControlStyle::OwnerDraw},
    {"tristate", ControlStyle::ThreeState},
    {"readonly", ControlStyle::ReadOnly},
    {"password", ControlStyle::Password},
    {"nowrap", ControlStyle::NoWrap},
    {"return", ControlStyle::WantReturn},
    {"keepselection", ControlStyle::KeepSelection},
    {"borderless", ControlStyle::Borderless},
    {"sorted", ControlStyle::Sorted},
    {"multi", ControlStyle::MultiSelect},
    {"editable", ControlStyle::Editable},
    {"wrap", ControlStyle::Wrap},
    {"center", ControlStyle::AlignCenter},
    {"right", ControlStyle::AlignRight},
    {"sunken", ControlStyle::Sunken},
    {"literal", ControlStyle::Literal},
    {"bold", ControlStyle::Bold},
    {"inverted", ControlStyle::Inverted},
    {"vertical", ControlStyle::Vertical},
    {"path", ControlStyle::FileName},
};

constexpr std::string_view kAttributes[] = {
    "width",  "lines",  "size",      "wide",     "tall",     "grow",     "span",    "gap",    "margin",
    "indent", "hidden", "parked",    "unplaced", "disabled", "tabstop",  "notab",   "set",    "class",
    "style",  "tip",    "resizable", "frame",    "maximize", "minimize", "noclose", "offset", "fixed",
};

std::optional<int> parseNumber(std::string_view word) {
    const bool hex = word.starts_with("0x");
    if (hex) word.remove_prefix(2);
    int value = 0;
    const auto [end, error] = std::from_chars(word.begin(), word.end(), value, hex ? 16 : 10);
    return error == std::errc() && end == word.end() ? std::optional(value) : std::nullopt;
}

/// A bare word, a text in quotes, or `word="text"`.
struct Token {
    std::string word;
    std::optional<std::string> quoted;
};
using Cell = std::vector<Token>;

struct SourceLine {
    int number = 0;
    size_t depth = 0;
    std::vector<Cell> cells;
};

/// Takes a quoted text off the front of `rest`; nothing when its closing quote is missing.
std::optional<std::string> takeQuoted(std::string_view& rest) {
    std::string text;
    for (size_t at = 1; at < rest.size(); ++at) {
        if (rest[at] == '"') {
            rest.remove_prefix(at + 1);
            return fromUtf8(text);
        }
        const bool escaped = rest[at] == '\\' && at + 1 < rest.size();
        if (escaped) ++at;
        text += escaped && rest[at] == 'n' ? '\n' : rest[at];
    }
    return std::nullopt;
}

std::optional<std::vector<Cell>> splitCells(std::string_view rest) {
    std::vector<Cell> cells(1);
    while (!rest.empty() && rest.front() != '#') {
        if (rest.front() == ' ' || rest.front() == '|') {
            if (rest.front() == '|') cells.emplace_back();
            rest.remove_prefix(1);
            continue;
        }
        Token token{std::string(rest.substr(0, rest.find_first_of(" |\"")))};
        rest.remove_prefix(token.word.size());
        if (rest.starts_with('"') && !(token.quoted = takeQuoted(rest))) return std::nullopt;
        cells.back().push_back(std::move(token));
    }
    return cells;
}

bool takesChildren(const LayoutNode& node) {
    if (node.kind != LayoutKind::Control) return node.kind < LayoutKind::Space;
    return node.is(ControlKind::GroupBox) || node.is(ControlKind::TabStrip) || node.is(ControlKind::List) ||
           node.is(ControlKind::Combo);
}

/// Reads one file. An included file gets a parser of its own.
class LayoutParser {
public:
    LayoutParser(std::string& error, int idOffset = 0, std::vector<LayoutNode> content = {}, int nesting = 0)
        : error_(error), idOffset_(idOffset), content_(std::move(content)), nesting_(nesting) {}

    std::vector<LayoutNode> parse(std::string_view source) {
        splitLines(source);
        std::vector<LayoutNode> nodes = parseBlock(0);
        if (next_ < lines_.size()) fail(lines_[next_].number, "uneven indentation");
        return nodes;
    }

private:
    void fail(int line, const std::string& what) {
        if (error_.empty()) error_ = "line " + std::to_string(line) + ": " + what;
    }

    void splitLines(std::string_view source) {
        for (int number = 1; !source.empty(); ++number) {
            const std::string_view text = source.substr(0, source.find('\n'));
            source.remove_prefix(std::min(source.size(), text.size() + 1));
            const auto cells = splitCells(text);
            if (!cells) return fail(number, "a quote is not closed");
            if (cells->size() == 1 && cells->front().empty()) continue;
            // A line that starts with '|' may be indented freely, so that its cells line up.
            const bool continues = cells->front().empty() && !lines_.empty() && lastTableDepth_;
            const size_t depth = continues ? *lastTableDepth_ : text.find_first_not_of(' ');
            if (cells->size() > 1) lastTableDepth_ = depth;
            lines_.push_back({number, depth, *cells});
        }
    }

    /// The run of equally indented lines that comes next, if it is at least `depth` deep.
    std::vector<LayoutNode> parseBlock(size_t depth) {
        std::vector<LayoutNode> nodes;
        if (next_ == lines_.size() || lines_[next_].depth < depth) return nodes;
        depth = lines_[next_].depth;
        while (next_ < lines_.size() && lines_[next_].depth == depth) {
            const SourceLine& line = lines_[next_++];
            for (LayoutNode& node : parseLine(line, parseBlock(depth + 1))) nodes.push_back(std::move(node));
        }
        return nodes;
    }

    std::vector<LayoutNode> parseLine(const SourceLine& line, std::vector<LayoutNode> children) {
        const Cell& first = line.cells.front();
        if (line.cells.size() == 1 && first[0].word == "content") return content_;
        if (line.cells.size() == 1 && first[0].word == "include") return include(line, std::move(children));

        LayoutNode cells{LayoutKind::Cells};
        for (const Cell& cell : line.cells) cells.children.push_back(parseCell(cell, line.number));
        if (!children.empty()) {
            const auto owner = std::find_if(cells.children.rbegin(), cells.children.rend(), takesChildren);
            if (owner == cells.children.rend()) {
                fail(line.number, "nothing here can hold the indented lines");
            } else {
                owner->children = std::move(children);
            }
        }
        return {cells.children.size() == 1 ? cells.children.front() : cells};
    }

    std::vector<LayoutNode> include(const SourceLine& line, std::vector<LayoutNode> content) {
        const Cell& words = line.cells.front();
        const std::string name = words.size() > 1 ? words[1].word : "";
        const auto source = resourceText(std::string(kFolder) + "shared/" + name + ".dialog");
        if (!source || nesting_ == kDeepestInclude) {
            fail(line.number, "cannot include \"" + name + '"');
            return {};
        }
        LayoutNode settings;
        for (size_t i = 2; i < words.size(); ++i) addWord(settings, words[i], line.number);
        std::string error;
        const int offset = idOffset_ + settings.number("offset");
        auto nodes = LayoutParser(error, offset, std::move(content), nesting_ + 1).parse(*source);
        if (!error.empty()) fail(line.number, "in " + name + ", " + error);
        return nodes;
    }

    LayoutNode parseCell(const Cell& cell, int line) {
        if (cell.empty()) return {};
        LayoutNode node{LayoutKind::Control, ControlKind::Label};
        const bool bareText = cell[0].word.empty();
        if (!bareText) {
            const auto keyword = std::ranges::find(kKeywords, cell[0].word, &Keyword::word);
            if (keyword == std::end(kKeywords)) {
                fail(line, "unknown element \"" + cell[0].word + '"');
                return {};
            }
            node.kind = keyword->kind;
            node.control = keyword->control;
        }
        for (size_t i = bareText ? 0 : 1; i < cell.size(); ++i) addWord(node, cell[i], line);
        if (node.kind == LayoutKind::Control && node.id != 0) node.id += idOffset_;
        if (node.is(ControlKind::Custom) && !(node.has("class") && node.pixelSize())) {
            fail(line, "a custom control needs class= and size=");
        }
        return node;
    }

    void addWord(LayoutNode& node, const Token& token, int line) {
        const size_t equals = token.word.find('=');
        const std::string name = token.word.substr(0, equals);
        const auto style = std::ranges::find(kStyles, token.word, [](const auto& s) { return s.first; });
        if (token.word.empty()) {
            node.text = *token.quoted;
        } else if (const auto number = parseNumber(token.word)) {
            node.id = *number;
        } else if (style != std::end(kStyles)) {
            node.style |= style->second;
        } else if (std::ranges::find(kAttributes, name) != std::end(kAttributes)) {
            const bool hasValue = equals != std::string::npos;
            node.attributes[name] = token.quoted.value_or(hasValue ? token.word.substr(equals + 1) : "");
        } else {
            fail(line, "unknown word \"" + token.word + '"');
        }
    }

    std::string& error_;
    int idOffset_;
    std::vector<LayoutNode> content_;
    int nesting_;
    std::vector<SourceLine> lines_;
    size_t next_ = 0;
    std::optional<size_t> lastTableDepth_;
};

std::optional<int> repeatedId(const LayoutNode& node, std::set<int>& seen) {
    if (node.kind == LayoutKind::Control && node.id != 0 && !seen.insert(node.id).second) return node.id;
    for (const LayoutNode& child : node.children) {
        if (const auto id = repeatedId(child, seen)) return id;
    }
    return std::nullopt;
}

std::optional<int> numberOfFile(const ResourceFile& file) {
    const std::string_view name = file.path.substr(kFolder.size());
    return parseNumber(name.substr(0, name.find_first_of("_.")));
}

}  // namespace

std::string LayoutNode::word(std::string_view attribute) const {
    const auto found = attributes.find(attribute);
    return found == attributes.end() ? "" : found->second;
}

int LayoutNode::number(std::string_view attribute, int fallback) const {
    return parseNumber(word(attribute)).value_or(fallback);
}

std::optional<Size> LayoutNode::pixelSize() const {
    const std::string size = word("size");
    const size_t by = size.find('x');
    if (by == std::string::npos) return std::nullopt;
    const auto width = parseNumber(size.substr(0, by));
    const auto height = parseNumber(size.substr(by + 1));
    return width && height ? std::optional(Size{*width, *height}) : std::nullopt;
}

ParsedLayout parseDialogLayout(std::string_view source) {
    std::string error;
    std::vector<LayoutNode> nodes = LayoutParser(error).parse(source);
    if (!error.empty()) return error;
    if (nodes.size() != 1 || nodes[0].kind != LayoutKind::Dialog) {
        return std::string("a layout is one \"dialog\" with everything else indented below it");
    }
    std::set<int> ids;
    if (const auto id = repeatedId(nodes[0], ids)) return "item " + std::to_string(*id) + " appears twice";
    return std::move(nodes[0]);
}

ParsedLayout loadDialogLayout(int number) {
    for (const ResourceFile& file : resourceFilesIn(kFolder)) {
        if (numberOfFile(file) != number) continue;
        ParsedLayout layout = parseDialogLayout(file.text);
        if (!layout) return std::string(file.path) + ", " + layout.error();
        return layout;
    }
    return "there is no layout " + std::to_string(number);
}

std::vector<int> dialogLayoutNumbers() {
    std::vector<int> numbers;
    for (const ResourceFile& file : resourceFilesIn(kFolder)) {
        if (const auto number = numberOfFile(file)) numbers.push_back(*number);
    }
    return numbers;
}

}  // namespace loom
