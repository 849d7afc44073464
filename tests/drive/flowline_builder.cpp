/*
 * Builds icons in the open course from an indented text, one line for each icon. buildFlowline
 * works in two passes: createIcon makes and links the icons, then fillIn stores their settings and
 * scripts, so a line can name an icon further down. Titles are the keys between lines, and
 * iconTitled takes the first match, so a title that is referred to must be unique. Complaints are
 * thrown as std::invalid_argument, and the icons made up to then stay in the course.
 */
#include "drive/flowline_builder.h"

#include <charconv>
#include <map>
#include <regex>
#include <sstream>

#include "buttons/button_links.h"
#include "engine/executors/video_icon.h"
#include "engine/motion/motion_icon.h"
#include "engine/navigation/text_links.h"
#include "engine/responses/response_options.h"
#include "engine/run/module_table.h"
#include "engine/tracking/dependencies.h"
#include "graphics/picture/pig_writer.h"
#include "lang/variables/user_variables.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/navigate_title.h"
#include "storage/records/records.h"
#include "support/test_text.h"
#include "text/fields/embedded_fields.h"
#include "text/fields/field_code.h"
#include "text/formatting/style_items.h"
#include "text/layout/text_scrolling.h"
#include "text/packing/packed_text.h"

namespace loom {
namespace {

template <typename T>
using Names = std::map<std::string, T, std::less<>>;

// The type words of a line. A mark is a calculation as well, and createIcon gives it a script of
// its own.
const Names<IconType> kTypes = {
    {"display", IconType::Display},
    {"motion", IconType::Motion},
    {"erase", IconType::Erase},
    {"decision", IconType::Decision},
    {"interaction", IconType::Interaction},
    {"map", IconType::Map},
    {"wait", IconType::Wait},
    {"calc", IconType::Calc},
    {"mark", IconType::Calc},
    {"movie", IconType::Movie},
    {"sound", IconType::Sound},
    {"video", IconType::Video},
    {"navigate", IconType::Navigate},
    {"framework", IconType::Framework},
    {"knowledge", IconType::KnowledgeObject},
};

/// Its value is a number, or one of the names, which stand in the order of their numbers.
struct Option {
    IconSelector selector;
    std::vector<std::string> names{};
};

// The place in the list is the number stored, so repeat=times stores 3. An empty name holds the
// place of a number that has no word, and removing it would shift the names behind it.
const Names<Option> kOptions = {
    {"repeat", {sel::kDecisionRepeat, {"no", "", "all", "times", "click", "until"}}},
    {"branch", {sel::kDecisionBranching, {"sequential", "unused", "any", "calculated"}}},
    {"resetpaths", {sel::kResetPathsOnEntry}},
    {"erase", {sel::kAttachedEraseWhen, {"before", "after", "exit", "never"}}},
    {"pause", {sel::kPause}},
    {"scope", {sel::kEraseScope, {"listed", "others", "all"}}},
    {"preventerase", {sel::kPreventErase}},
    {"eraseprevious", {sel::kErasePrevious}},
    {"transition", {sel::kDisplayTransition}},
    {"click", {sel::kWaitClick}},
    {"key", {sel::kWaitKeypress}},
    {"button", {sel::kShowWaitButton}},
    {"script", {sel::kCalcIsFunction}},
    {"flow", {sel::kResponseBranching, {"again", "exit", "continue", "return"}}},
    {"status", {sel::kJudgeStatus, {"none", "correct", "wrong"}}},
    {"perpetual", {sel::kPerpetual}},
    {"incremental", {sel::kIncrementalMatching}},
    {"ignorecase", {sel::kIgnoreCapitalization}},
    {"ignorepunctuation", {sel::kIgnorePunctuation}},
    {"ignorespaces", {sel::kIgnoreSpaces}},
    {"ignoreextra", {sel::kIgnoreExtraWords}},
    {"ignoreorder", {sel::kIgnoreWordOrder}},
    {"double", {sel::kMatchDoubleClick}},
    {"hover", {sel::kMatchCursorInArea}},
    {"highlight", {sel::kHighlightOnMatch}},
    {"marked", {sel::kMarkOnMatch}},
    {"cursor", {sel::kResponseCursor}},
    {"drop", {sel::kTargetDrop, {"leave", "back", "snap"}}},
    {"anyobject", {sel::kTargetAnyObject}},
    {"default", {sel::kButtonDefault}},
    {"showinactive", {sel::kButtonShownWhenInactive}},
    {"style", {sel::kButtonNumber}},
    {"auto", {sel::kAutoMatch, {"off", "true", "rise"}}},
    {"clock", {sel::kResponseShowTimeRemaining}},
    {"eachtry", {sel::kRestartForEachTry}},
    {"interruption", {sel::kInterruption, {"continue", "resume", "restart", "running"}}},
    {"erasedisplay", {sel::kInteractionEraseWhen, {"", "after", "exit", "never"}}},
    {"pausebutton", {sel::kPauseShowButton}},
    {"marker", {sel::kShowEntryMarker}},
    {"autoentry", {sel::kAutoEntryAtLimit}},
    {"ignorenull", {sel::kIgnoreNullEntries}},
    {"movable", {sel::kMovable, {"never", "anywhere", "within", "screen"}}},
    {"menubar", {sel::kMenuBar}},
    {"motion", {sel::kStoredMotionType, {"point", "end", "along", "line", "grid"}}},
    {"concurrency", {sel::kMotionConcurrency, {"wait", "concurrent", "perpetual"}}},
    {"timing", {sel::kSoundConcurrency, {"wait", "concurrent", "perpetual"}}},
    {"plays", {sel::kSoundPlay, {"once", "fixed", "until"}}},
    {"afterprevious", {sel::kSoundWaitPrevious}},
    {"beyond", {sel::kMotionBeyondRange, {"stop", "loop", "past"}}},
    {"byrate", {sel::kMotionTiming}},
    {"position", {sel::kPositioning, {"screen", "", "path", "line", "area"}}},
    {"go",
     {sel::kNavKind,
      {"page", "next", "previous", "first", "last", "exit", "back", "recent", "search", "calculated"}}},
    {"call", {sel::kNavCall}},
    {"ownframework", {sel::kNavFindWhere}},
    {"autosearch", {sel::kNavAutoSearch}},
    {"context", {sel::kNavShowInContext}},
    {"highlightfound", {sel::kHighlightFoundWords}},
    {"closewhenchosen", {sel::kCloseWhenPageSelected}},
    {"resume", {sel::kResumeOnReturn}},
    {"sync", {sel::kSyncType, {"position", "seconds"}}},
    {"videotiming", {sel::kVideoConcurrency, {"wait", "concurrent"}}},
    {"speed", {sel::kVideoRate}},
    {"channel1", {sel::kVideoAudioChannel1}},
    {"shown", {sel::kVideoShown}},
    {"framenumbers", {sel::kVideoFrameNumbers}},
    {"freeze", {sel::kVideoFreeze, {"never", "last", "end"}}},
    {"usercontrol", {sel::kVideoUserControl}},
    {"hasstop", {sel::kVideoHasStopCondition}},
    {"keystop", {sel::kVideoStopOnKeypress}},
};

// These values are compiled as expressions. fillIn looks in kOptions first, so a name added to
// both tables would never be compiled.
const Names<PropertyTag> kExpressions = {
    {"times", PropertyTag::RepeatTimes},
    {"until", PropertyTag::RepeatCondition},
    {"path", PropertyTag::CalculatedPath},
    {"limit", PropertyTag::DecisionTimeLimit},
    {"seconds", PropertyTag::WaitTimeLimit},
    {"time", PropertyTag::MotionTime},
    {"movinglayer", PropertyTag::MotionLayer},
    {"when", PropertyTag::MotionWhen},
    {"rate", PropertyTag::SoundRate},
    {"begin", PropertyTag::SoundBegin},
    {"count", PropertyTag::SoundTimes},
    {"stopwhen", PropertyTag::SoundUntil},
    {"endx", PropertyTag::EndX},
    {"endy", PropertyTag::EndY},
    {"to", PropertyTag::NavIconExpression},
    {"find", PropertyTag::NavSearchText},
    {"if", PropertyTag::ActiveIf},
    {"is", PropertyTag::TitleExpression},
    {"atleast", PropertyTag::MatchAtLeast},
    {"after", PropertyTag::ResponseTimeLimit},
    {"tries", PropertyTag::MaxTries},
    {"score", PropertyTag::CmiScore},
    {"characters", PropertyTag::CharacterLimit},
    {"left", PropertyTag::AreaX},
    {"layer", PropertyTag::Layer},
    {"x", PropertyTag::InitialX},
    {"y", PropertyTag::InitialY},
    {"syncseconds", PropertyTag::SyncTime},
    {"syncat", PropertyTag::SyncPosition},
    {"startframe", PropertyTag::VideoStartFrame},
    {"endframe", PropertyTag::VideoEndFrame},
    {"freezeuntil", PropertyTag::VideoFreezeUntil},
    {"stopif", PropertyTag::VideoStopIf},
};

// Space between the edge of a box and its text: a box 0,0,100,50 leaves 4,4,96,46 for the text.
constexpr int kTextMargin = 4;

struct Line {
    IconId icon;
    // Sorted by name, so fillIn meets them in alphabetical order and not in the order written. A
    // word without a value is kept as "1".
    Names<std::string> settings;
    std::string script;
};

void require(bool condition, const std::string& complaint) {
    if (!condition) throw std::invalid_argument(complaint);
}

// Empty parts are dropped, so repeated blanks between words do not matter and "1,,2" gives two
// parts, not three.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

std::string withIconIds(std::string source) {
    static const std::regex reference(R"(\$(\w+))");
    static const std::regex lineBreak(R"(\\r)");
    // Each $Title becomes the decimal id of that icon, which removes one dollar sign a round, so
    // the loop ends. The pattern takes letters, digits and underscores, so a title with other
    // characters cannot be named this way.
    for (std::smatch found; std::regex_search(source, found, reference);) {
        source.replace(found.position(), found.length(), std::to_string(iconTitled(found.str(1)).bits()));
    }
    // A backslash followed by r stands for a line break, since a script has to fit on one line of
    // the description.
    return std::regex_replace(source, lineBreak, "\r");
}

// A script and a single expression are compiled by different calls. An expression also gets its
// dependencies stored under a second tag, while a script just sets the flag that the icon has a
// calculation.
void storeCode(IconId icon, PropertyTag tag, const std::string& text) {
    const std::string source = withIconIds(text);
    const bool isScript = tag == PropertyTag::Calculation;
    const auto code = isScript ? exprCompileCalculation(icon, source) : exprCompile(icon, source);
    // The check stands outside require because arguments are built before the call, and
    // code.error() may be asked for only when compiling failed.
    if (!code) require(false, exprErrorText(code.error(), source) + " in " + text);
    (void)iconPropSet(icon, tag, code->bytes());
    if (isScript) return iconSetInfo(icon, sel::kHasCalculation, true);
    (void)iconPropSet(icon, dependencyTagOf(tag), exExprDependencies(icon, code->bytes()));
}

/// Makes all of the text lead where that Navigate icon does.
void makeHot(TextObject& text, IconId navigate) {
    TextStyle style;
    txtStyleSetInteractivity(style, HotTextTrigger::Click);
    textObjApplyStyleRange(text, text.all(), style);
    // navApplyToText is given no range, so the selection is set to the whole text before it.
    text.selection = text.all();
    // The settings are read now, and the lines are filled in from top to bottom, so they are what
    // the Navigate icon has been given up to this line.
    navApplyToText(text, navGetSettings(navigate));
}

/// Its expressions in braces stay live, and '_' is a blank. A scrolling text shows as much as the box holds.
void writeText(PigWriter& writer, IconId icon, const Rect& box, std::string characters,
               const std::string& link, bool scrolling) {
    // The words of a line are split at blanks, so a blank in a text has to be written as in
    // text=Two_words.
    std::ranges::replace(characters, '_', ' ');
    const OwnedText text = sampleText(characters, box);
    if (!link.empty()) makeHot(*text, iconTitled(link));
    if (scrolling) {
        textObjSetScrollingFlag(*text, true);
        textObjAddScrollBar(*text, box.height());
    }
    PropertyTag nextTag = PropertyTag::FirstObjectExpression;
    // The fields have to be found before their code can be stored, and both steps come before
    // textObjPack so that the packed text reflects them.
    require(!failed(embedFindFields(*text, icon)) && !failed(embedStoreCodeWithIcon(*text, icon, nextTag)),
            "bad expression in " + characters);
    iconSetInfo(icon, sel::kUpdateVariables, true);
    writer.write(PigEmbedded{PigOpcode::Text, box, textObjPack(*text)});
}

// The edges go to Rect in the order written. An empty edge is dropped by split, so "1,,3,4" is
// refused for having three.
Rect rectOf(const std::string& edges) {
    const std::vector<std::string> edge = split(edges, ',');
    require(edge.size() == 4, "a box has four edges");
    return {std::stoi(edge[0]), std::stoi(edge[1]), std::stoi(edge[2]), std::stoi(edge[3])};
}

void storeBox(IconId icon, const std::string& edges, const std::string& color, const std::string& text,
              const std::string& link, bool scrolling) {
    // The color is read as hexadecimal: ff0000 gives 16711680.
    const Color fill = Color::hex(std::stoul(color, nullptr, 16));
    PigWriter writer;
    writer.style = {.fillColor = fill, .fillPattern = kSolidPattern, .penColor = fill};
    const Rect box = rectOf(edges);
    writer.write(RectShape{box});
    if (!text.empty()) writeText(writer, icon, box.inflated(-kTextMargin), text, link, scrolling);
    const RecordId record = iconNewContentRecord(icon);
    (void)rmPutRecord(record, rmRecordType(record), writer.finish());
}

void storeEraseList(IconId icon, const std::string& titles) {
    std::vector<IconObjectRef> objects;
    for (const std::string& title : split(titles, ',')) objects.push_back({iconTitled(title)});
    (void)iconPropSetObjects(icon, PropertyTag::EraseList, objects);
}

/// X,Y,X,Y...
void storePath(IconId icon, const std::string& coordinates) {
    // "10,20,30,40s" gives a plain point at 10,20 and a smooth one at 30,40, as std::stoi stops at
    // the s. A last number without a partner is ignored.
    const std::vector<std::string> numbers = split(coordinates, ',');
    MotionPath path;
    // A point whose y ends in "s" is smooth: the path runs through it on arcs.
    for (size_t i = 0; i + 1 < numbers.size(); i += 2)
        curveInsertPoint(path, path.count() + 1, {std::stoi(numbers[i]), std::stoi(numbers[i + 1])},
                         numbers[i + 1].ends_with('s'));
    (void)iconPropSet(icon, PropertyTag::MotionPath, curveExport(path));
}

/// A value by its name in the option's list, a number, or on and off.
void setOption(IconId icon, const std::string& setting, const Option& option, const std::string& value) {
    // The names are tried before on and off, so auto=off is found in its own list. For repeat=all
    // the place, and so the number, is 2.
    const auto name = std::ranges::find(option.names, value);
    int number = 0;
    if (name != option.names.end()) {
        number = int(name - option.names.begin());
    } else if (value == "on" || value == "off") {
        number = value == "on";
    } else {
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The whole value has to be used up, so 3x is refused and not read as 3.
        require(error == std::errc() && end == value.data() + value.size(),
                setting + "=" + value + " is neither a number, on or off, nor one of the setting's names");
    }
    iconSetSetting(icon, option.selector, number);
}

/// Uses up the settings that only a response has: on=TYPE, area=EDGES, look=BUTTON (the number of the button
/// that it shows), object=TITLE and keys=TEXT.
void makeResponse(Line& line) {
    // The position is cast to AttachKind: text is 2 and button is 7. The two empty names hold the
    // places before text, and an empty type returns before the search.
    static const std::vector<std::string> kResponseTypes = {
        "",       "",          "text", "spot",  "target", "menu", "key",
        "button", "condition", "time", "tries", "object", "event"};
    const auto take = [&line](const char* name) {
        // Taking a setting out of the map keeps fillIn from meeting it later and refusing it as
        // unknown. A missing one gives an empty string.
        const auto setting = line.settings.extract(name);
        return setting ? setting.mapped() : "";
    };
    const std::string type = take("on");
    // Without on= nothing more is taken, so a stray area or keys is left for fillIn to refuse.
    if (type.empty()) return;
    const auto found = std::ranges::find(kResponseTypes, type);
    require(found != kResponseTypes.end(), "there is no type of response " + type);
    ansInitResponse(line.icon);
    ansSetResponseType(line.icon, AttachKind(found - kResponseTypes.begin()));
    if (const std::string edges = take("area"); !edges.empty()) iconSetResponseRect(line.icon, rectOf(edges));
    if (const std::string look = take("look"); !look.empty())
        buttonAssignToIcon(line.icon, ButtonId(line.icon.file(), uint16_t(std::stoi(look))));
    if (const std::string title = take("object"); !title.empty()) {
        const PropertyTag list = type == "target" ? PropertyTag::TargetObjects : PropertyTag::HotObjects;
        (void)iconPropSetObjects(line.icon, list, {{iconTitled(title)}});
    }
    (void)iconPropSetString(line.icon, PropertyTag::HotKey, take("keys"));
    // The left setting is looked at but not taken, because fillIn still has to compile it as an
    // expression.
    if (line.settings.contains("left")) iconSetResponseFlag(line.icon, true);
}

void fillIn(Line& line) {
    makeResponse(line);
    // Read ahead of the loop because box needs them and the map's order would bring them after it.
    // The lookups add empty entries for text and link, which the last branch lets through.
    const std::string color = line.settings.try_emplace("color", "000000").first->second;
    const std::string text = line.settings["text"], link = line.settings["link"];
    for (const auto& [name, value] : line.settings) {
        if (name == "box") {
            storeBox(line.icon, value, color, text, link, line.settings.contains("scrolling"));
        } else if (name == "icons") {
            storeEraseList(line.icon, value);
        } else if (name == "moves") {
            (void)exSetMovedObject(line.icon, {{iconTitled(value)}});
        } else if (name == "points") {
            storePath(line.icon, value);
        } else if (name == "ends") {
            (void)iconPropSetRect(line.icon, PropertyTag::MotionLine, rectOf(value));
        } else if (name == "overlay") {
            (void)exVideoSetDisplay(line.icon, {iconTitled(value)});
        } else if (name == "page") {
            navSetTarget(line.icon, iconTitled(value));
        } else if (name == "keywords") {
            (void)iconSetKeywords(line.icon, split(value, ','));
        } else if (name == "vars") {
            for (const std::string& variable : split(value, ','))
                require(bool(varCreate(line.icon, variable)), "cannot create " + variable);
        } else if (kOptions.contains(name)) {
            setOption(line.icon, name, kOptions.at(name), value);
        } else if (name == "file") {
            // A media icon linked to the file that the expression names.
            storeCode(line.icon, PropertyTag::MediaFile, value);
            static_cast<void>(iconSetMediaLinked(line.icon, true));
        } else if (kExpressions.contains(name)) {
            storeCode(line.icon, kExpressions.at(name), value);
        } else {
            // These four are read for box and do nothing without one; any other name that gets
            // here is refused.
            require(name == "color" || name == "text" || name == "link" || name == "scrolling",
                    "there is no setting " + name);
        }
    }
    // The script is compiled after the settings, so the variables that vars creates are there by
    // then.
    if (!line.script.empty()) storeCode(line.icon, PropertyTag::Calculation, line.script);
}

/// Takes the words that say which icon it is.
IconId createIcon(std::vector<std::string>& words, IconId parent) {
    // Each call removes the front word, so what is left in words afterwards is the settings.
    const auto take = [&words] {
        require(!words.empty(), "a type and a title are needed");
        std::string word = words.front();
        words.erase(words.begin());
        return word;
    };
    std::string type = take();
    // A file line makes no icon and takes no title: its settings and script go to the course's top
    // icon.
    if (type == "file") return topIcon(kCourseFile);
    const ChildList list = type == "entry"  ? ChildList::Entry
                           : type == "exit" ? ChildList::Exit
                                            : ChildList::Main;
    // After entry or exit the real type is the next word, as in "entry calc Setup".
    if (list != ChildList::Main) type = take();
    require(kTypes.contains(type), "there is no type " + type);

    const IconId icon = iconCreate(kCourseFile, kTypes.at(type), take());
    // Linking at the end keeps siblings in the order of their lines.
    iconLinkLast(icon, parent, list);
    if (type == "navigate") iconSetInfo(icon, sel::kNavHasOwnTitle, true);
    if (iconType(parent) == IconType::Decision) iconSetAttachKind(icon, AttachKind::DecisionPath);
    if (iconIsMediaSync(icon)) static_cast<void>(ansInitResponse(icon));
    if (type == "interaction") iconSetInfo(icon, sel::kInteractionEraseWhen, EraseWhen::UponExit);
    // Running a mark appends its title and a blank to trace, so after marks A and B it ends in "A
    // B " and shows the path taken.
    if (type == "mark")
        storeCode(icon, PropertyTag::Calculation, "trace := trace ^ \"" + titleGet(icon) + " \"");
    return icon;
}

}  // namespace

void buildFlowline(std::string_view description) {
    constexpr IconId kFile = fileHolder(kCourseFile);
    // The variable has to be there before createIcon compiles the script of a mark. One that is
    // already there is kept, so a second description can be built into the same course.
    if (varFindUser(kFile, "trace") == VariableId::None) (void)varCreate(kFile, "trace", "");

    std::vector<Line> lines;
    // The open ancestors with their indents, outermost first. A new line drops those indented as
    // much or more, and the last one left is its parent: with indents 0, 2, 2 the third line drops
    // the second and hangs under the first.
    std::vector<std::pair<size_t, IconId>> enclosing;
    for (const std::string& text : split(std::string(description), '\n')) {
        const size_t indent = text.find_first_not_of(' ');
        if (indent == std::string::npos) continue;
        while (!enclosing.empty() && enclosing.back().first >= indent) enclosing.pop_back();

        // The first colon with a blank after it starts the script, so a setting may hold a colon
        // but no blank.
        const size_t colon = text.find(": ");
        std::vector<std::string> words = split(text.substr(0, colon), ' ');
        Line line{createIcon(words, enclosing.empty() ? topIcon(kCourseFile) : enclosing.back().second)};
        for (const std::string& word : words) {
            // The split is at the first sign, so if=x=1 sets if to "x=1". A setting written twice
            // keeps its last value.
            const size_t equals = word.find('=');
            line.settings[word.substr(0, equals)] =
                equals == std::string::npos ? "1" : word.substr(equals + 1);
        }
        if (colon != std::string::npos) line.script = text.substr(colon + 2);
        enclosing.emplace_back(indent, line.icon);
        lines.push_back(line);
    }
    // Only now, so that a line can name an icon further down.
    for (Line& line : lines) {
        fillIn(line);
        // The icon is announced after it has been filled in, so what reacts to the event finds its
        // settings stored.
        iconChanged(line.icon);
        exBroadcastEvent({AuthoringChange::Kind::IconsInserted, line.icon});
    }
}

// Titles are compared exactly. A missing title throws, so callers use the result unchecked.
IconId iconTitled(std::string_view title) {
    for (const IconId icon : iconDescendants(topIcon(kCourseFile))) {
        if (titleGet(icon) == title) return icon;
    }
    throw std::invalid_argument("there is no icon " + std::string(title));
}

}  // namespace loom
