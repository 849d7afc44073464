// The lists that describe the functions and the variables: a property list each, with the keys asked for.

#include "components/scripting/scripting.h"
#include "core/text/quoting.h"
#include "core/text/strings.h"
#include "lang/compiler/names.h"
#include "lang/functions/binding.h"
#include "lang/help_text.h"
#include "lang/variables/system_variables.h"
#include "lang/variables/user_variables.h"
#include "media/usercode/user_functions.h"
#include "media/usercode/user_libraries.h"
#include "storage/document/course.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/selectors.h"
#include "sysfuncs/target/target_functions.h"
#include "sysfuncs/target/target_support.h"

namespace loom {
namespace {

// Scripts compare with these names, so they are not translated. Each stands at its category's number.
constexpr std::string_view kFunctionCategories[] = {
    "User",      "Math", "String", "General",  "Time",     "Jump",    "Video", "Graphics",     "File",
    "Framework", "Icon", "OLE",    "Language", "Platform", "Network", "List",  "Construction", "CMI"};
// addVariable indexes this table with the category's number, so the order must match the numbering
// of the categories.
constexpr std::string_view kVariableCategories[] = {"User",      "Interaction", "Decision", "Time",
                                                    "General",   "Video",       "Graphics", "File",
                                                    "Framework", "Icons",       "Network",  "CMI"};

// The number just past the last category asks for all of them: 18 for functions and 12 for
// variables. Adding a category therefore moves that number too, and these checks stop the build if
// the table and the constant part.
static_assert(std::size(kFunctionCategories) == kAllFunctionCategories);
static_assert(std::size(kVariableCategories) == kAllVariableCategories);

constexpr std::string_view kDescriptionKey = "Description";

// The categories of functions that files load, beside those of the system functions.
constexpr int kCourseFunctions = 0;
// Library functions take the numbers from here up to the Zorb methods: 100 is library 1 and 10999
// is library 10900.
constexpr int kFirstLibraryFunctions = 100;
// This number asks for the methods of all scripting Zorbs. Those above it ask for one, counted
// from 1, so 11001 is the first.
constexpr int kAllZorbMethods = 11000;
constexpr int kLastZorbMethods = 20999;
constexpr std::string_view kUnknownLibrary = "Unknown";
constexpr size_t kMaxDescription = 3072;

// Collects the entries of one list and cuts each down to the keys asked for. The functions below
// offer full entries and leave the choice to it.
class Catalogue {
public:
    explicit Catalogue(Arguments keys) : keys_(keys) {}

    /// An entry that has none of the keys is left out.
    void add(NamedValues entry) {
        // What remains keeps the entry's own order, not the order in which the script gave the
        // keys. An entry can end up empty: course functions have no Category, so asking them for
        // that key alone gives an empty list.
        std::erase_if(entry, [this](const auto& property) { return !wants(property.first); });
        if (!entry.empty()) entries_.push_back(sfPropertyList(entry));
    }

    Value list() const { return valueNewList(entries_); }

private:
    bool wants(std::string_view key) const {
        // Without keys an entry keeps all but its description, which has to be asked for by name.
        if (keys_.empty()) return key != kDescriptionKey;
        return std::ranges::any_of(keys_,
                                   [key](const Value& given) { return symbolIs(given.symbol(), key); });
    }

    Arguments keys_;
    std::vector<Value> entries_;
};

// ---- Functions

void addSystemFunctions(Catalogue& catalogue, int category) {
    for (const SysFuncEntry& function : sysfnTable()) {
        if (!function.listed() || function.name.empty()) continue;
        // A function is listed under its own category or when all are asked for.
        if (category != kAllFunctionCategories && category != raw(function.category)) continue;
        catalogue.add({{"Category", kFunctionCategories[raw(function.category)]},
                       {"FunctionName", function.name},
                       {"NumArgs", function.minArgs()},
                       {kDescriptionKey, strCollapseCrLf(sysfnHelpText(function.id), LoneLf::ToCr)}});
    }
}

void addScriptIcons(Catalogue& catalogue) {
    // Searches the course file from its top icon downwards, so script icons in libraries are not
    // listed.
    for (const IconId icon : iconDescendants(topIcon(kCourseFile))) {
        if (!iconGetInfo(icon, sel::kCalcIsFunction)) continue;
        catalogue.add({{"FunctionName", strCopyN(titleGet(icon), kMaxScriptName + 1)},
                       {kDescriptionKey, iconPropGetString(icon, PropertyTag::ModelDescription)}});
    }
}

/// The functions loaded into a file, scripting Zorbs' among them.
void addUserFunctions(Catalogue& catalogue, FileIndex file) {
    for (const FunctionId loaded : ucdFunctions(file)) {
        const std::optional<UserFunction> function = ucdGetFunction(file, loaded);
        // An id whose function cannot be fetched is passed over, and the rest are still listed.
        if (!function) continue;
        catalogue.add(
            {{"FileName", function->library.empty() ? std::string(kUnknownLibrary) : function->library},
             {"FunctionName", function->name},
             {"CrsIntName", function->entry.substr(0, kMaxScriptName)},
             {kDescriptionKey, strCollapseCrLf(ucdGetDescription(*function), LoneLf::ToCr)}});
    }
}

/// The methods of one scripting Zorb, from 1, or of all of them.
void addZorbMethods(Catalogue& catalogue, std::optional<size_t> only) {
    for (size_t zorb = 0; zorb < mmzZorbCount(); ++zorb) {
        // The index starts at 0 and the number asked for at 1, hence the added 1. A number beyond
        // the last Zorb matches nothing and gives an empty list.
        if (only && zorb + 1 != *only) continue;
        // A Zorb without a known path keeps its methods in the list, with an empty file name.
        const std::string file = mmzZorbPath(mmzZorbName(zorb)).value_or("");
        for (const ZorbMethod& method : mmzZorbMethods(zorb)) {
            if (method.hidden) continue;
            catalogue.add({{"FileName", file},
                           {"FunctionName", method.name},
                           {"NumArgs", int(method.types.size())},
                           {kDescriptionKey, strCopyN(method.description, kMaxDescription + 1)}});
        }
    }
}

/// A library's functions are asked for by its number plus 99, where its variables take 100.
Value functionList(int category, Arguments keys) {
    // The category number picks one source, and the ranges are tested in turn. A number that fits
    // none of them gives an empty list, and no status is set here, unlike in variableList.
    Catalogue catalogue(keys);
    if (category == kCourseFunctions) {
        addUserFunctions(catalogue, kCourseFile);
    } else if (category >= kFirstLibraryFunctions && category < kAllZorbMethods) {
        const int library = category - kFirstLibraryFunctions + 1;
        const FileIndex file =
            std::in_range<int16_t>(library) ? fileKey(LibraryIndex(library)) : FileIndex::None;
        if (file != FileIndex::None) addUserFunctions(catalogue, file);
    } else if (category >= kAllZorbMethods && category <= kLastZorbMethods) {
        // No value means all Zorbs; otherwise the number counts from 1, as addZorbMethods expects.
        addZorbMethods(catalogue, category == kAllZorbMethods
                                      ? std::nullopt
                                      : std::optional(size_t(category - kAllZorbMethods)));
    } else if (category == kScriptIconFunctions) {
        addScriptIcons(catalogue);
    } else if (category > kCourseFunctions && category <= kAllFunctionCategories) {
        addSystemFunctions(catalogue, category);
    }
    return catalogue.list();
}

// ---- Variables

std::string_view typeName(const Value& value) {
    if (value.isNumber()) return "Number";
    if (value.isText()) return "String";
    // A property list is an object too, so it must be tested before isObject, or it would be
    // called a linear list.
    if (value.isPropertyList()) return "Property List";
    return value.isObject() ? "Linear List" : "";
}

// The type is that of the initial value, as no other type is passed in. The category must be below
// kAllVariableCategories, since it indexes the table of names unchecked.
void addVariable(Catalogue& catalogue, int category, std::string name, bool assignable,
                 const Value& initial) {
    catalogue.add({{"Category", kVariableCategories[category]},
                   {"VariableName", std::move(name)},
                   {"Assignable", assignable ? "Yes" : "No"},
                   {"InitialValue", initial},
                   {"Type", typeName(initial)}});
}

void addUserVariables(Catalogue& catalogue, IconId holder) {
    // An empty holder still carries its file, and the title of that library's root then stands in
    // for an icon's title.
    const IconId owner = holder ? holder : libraryRoot(holder.file());
    // The course's own variables are listed by bare name. Others get an @ and the quoted title of
    // their owner, so that score in two icons with different titles gives two different names.
    const std::string qualifier = holder == fileHolder(kCourseFile) ? "" : '@' + strQuote(titleGet(owner));
    for (const NamedVariable& variable : varListOf(holder)) {
        // User variables are listed under the course category and as assignable, also when an icon
        // or a library holds them. Without an initial value the entry carries the empty value.
        addVariable(catalogue, kCourseVariables, variable.name + qualifier, true,
                    varInitialValue(holder, variable.id).value_or(Value()));
    }
}

void addSystemVariables(Catalogue& catalogue, int category) {
    for (const SysVarDescriptor& variable : sysvarTable()) {
        if (raw(variable.category) != category || variable.name.empty()) continue;
        addVariable(catalogue, category, std::string(variable.name), variable.assignable(),
                    sysvarInitialValue(variable.id));
    }
}

/// The number stands for a library, or else is an icon.
std::optional<IconId> holderNumbered(int category) {
    const int library = category - kFirstLibraryVariables;
    // An icon's number can be far larger than a library's. Without the range check it could be cut
    // to 16 bits and name a library by chance: 65537 would become 1.
    const FileIndex file = std::in_range<int16_t>(library) ? fileKey(LibraryIndex(library)) : FileIndex::None;
    if (file != FileIndex::None) return fileHolder(file);
    // The number is taken as the icon's raw id, so it counts only if such an icon exists.
    const IconId icon{uint32_t(category)};
    return iconIsValid(icon) ? std::optional(icon) : std::nullopt;
}

// Adds the variables that the number asks for and returns the status to report. The course and
// icon numbers are tested before the open-ended range of libraries and icons, which takes in all
// numbers from its start upwards.
ExprError addVariables(Catalogue& catalogue, int category, IconId icon) {
    if (category == kCourseVariables) {
        addUserVariables(catalogue, fileHolder(kCourseFile));
    } else if (category == kIconVariables) {
        if (iconIsValid(icon)) addUserVariables(catalogue, icon);
    } else if (category >= kFirstLibraryVariables) {
        const std::optional<IconId> holder = holderNumbered(category);
        if (!holder) return ExprError::NoSuchIcon;
        addUserVariables(catalogue, *holder);
    } else if (category == kAllVariableCategories) {
        // Asking for all categories starts at Interaction and so covers system variables alone;
        // user variables have to be asked for by their holder.
        for (int each = raw(SysVarCategory::Interaction); each < kAllVariableCategories; ++each)
            addSystemVariables(catalogue, each);
    } else if (category > kCourseVariables && category < kAllVariableCategories) {
        addSystemVariables(catalogue, category);
    } else {
        return ExprError::BadParameter;
    }
    return ExprError::None;
}

Value variableList(int category, Arguments keys) {
    // An icon stands where keys do, so it arrives as the symbol of that number.
    const bool namesIcon = category == kIconVariables && !keys.empty();
    // The symbol is not looked up as a name: its raw number is used as the icon's id.
    const IconId icon = namesIcon ? IconId(raw(keys.front().symbol())) : IconId();
    // The first argument is skipped when it named the icon, so that it does not count as a key. If
    // it was the only one, the catalogue has no keys and gives all but descriptions.
    Catalogue catalogue(keys.subspan(namesIcon ? 1 : 0));
    // The status is set on success as well, and the list is returned even after an error, then
    // without entries.
    sfSetEvalStatus(addVariables(catalogue, category, icon), IconId(uint32_t(category)));
    return catalogue.list();
}

}  // namespace

void bindCatalogueFunctions() {
    sysfnBind(SysFn::GetFunctionList, functionList);
    sysfnBind(SysFn::GetVariableList, variableList);
}

}  // namespace loom
