// The names of user variables, and finding variables by them.

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

#include "core/containers/hash_table.h"
#include "core/text/quoting.h"
#include "core/text/strings.h"
#include "lang/compiler/names.h"
#include "lang/variables/system_variables.h"
#include "lang/variables/user_variables.h"
#include "lang/variables/variable_items.h"
#include "platform/text/code_page.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/content_edits.h"

namespace loom {
namespace {

/// In place of a name, it marks a number that is free for reuse.
constexpr std::string_view kFreeNumberMark = "%";

bool isUserVariable(VariableId id) { return varKind(id) == VariableKind::User; }

/// The names of one file, folded, with their numbers. A hit is checked against the stored name, so that an
/// index that a later change outdated only falls back to the scan.
struct NameIndex {
    // `None` means that no index is loaded.
    FileIndex file = FileIndex::None;
    std::unordered_map<std::string, VariableId> numbers;
} nameIndex;

/// Whether the item's text before its NUL is the name, in any case. Most items differ in length, which
/// shows where the NUL would have to be.
bool holdsName(ByteView item, std::string_view name) {
    // For "Score", the item "Score" with its NUL has a zero at position 5 and goes on; "Scores"
    // has an "s" there and is rejected without a search for its end. An item with no NUL can still
    // match if its length is exact.
    if (item.size() < name.size() || (item.size() > name.size() && item[name.size()] != 0)) return false;
    const std::string_view stored = textBeforeNul(item);
    // The length is compared again because an earlier NUL may end the stored text sooner than the
    // test above assumed.
    return stored.size() == name.size() && strEqualNoCase(stored, name);
}

bool isNamed(TagListView items, VariableId id, std::string_view name) {
    return holdsName(items.find(raw(id)), name) && isUserVariable(id);
}

/// What scans found lately, kept while the names that they went through stay the same byte for byte: a piece
/// asks for the same few names again and again, and may have hundreds.
struct {
    FileIndex file = FileIndex::None;
    Bytes names;
    std::vector<std::pair<std::string, VariableId>> found;
} scans;

constexpr size_t kMostRememberedScans = 64;

// Answers from the remembered scans while the names are unchanged, else goes through the items in
// stored order and takes the first match. Misses are remembered too, as `None`.
VariableId scanForName(FileIndex file, TagListView items, std::string_view name) {
    if (scans.file != file || asText(scans.names) != asText(items.bytes())) {
        scans.file = file;
        scans.names = copyOf(items.bytes());
        scans.found.clear();
    }
    for (const auto& [known, id] : scans.found) {
        // This comparison is exact, so "score" and "Score" take two entries that lead to the same
        // number.
        if (known == name) return id;
    }

    VariableId id = VariableId::None;
    for (const TagItem& item : items) {
        if (holdsName(item.data, name) && isUserVariable(VariableId(item.tag))) {
            id = VariableId(item.tag);
            break;
        }
    }
    // A full list is emptied rather than losing its oldest entry; the names it held are simply
    // scanned again.
    if (scans.found.size() == kMostRememberedScans) scans.found.clear();
    scans.found.emplace_back(name, id);
    return id;
}

VariableId findNameItem(FileIndex file, std::string_view name) {
    // A dropped index has the file `None`, which must not count as a match for a caller that
    // passes `None`.
    if (nameIndex.file == file && file != FileIndex::None) {
        const auto found = nameIndex.numbers.find(textToLower(name));
        // The folded name only proposes a number; the stored item has to confirm it. A name
        // missing from the index is scanned for as well, so one added since loading is still
        // found.
        if (found != nameIndex.numbers.end() && VariableItems::names(file).read([&](TagListView items) {
                return isNamed(items, found->second, name);
            }))
            return found->second;
    }
    return VariableItems::names(file).read([&](TagListView items) { return scanForName(file, items, name); });
}

// A user variable hides the system variable of the same name.
VariableId orSystemVariable(VariableId user, std::string_view name) {
    if (user != VariableId::None) return user;
    const SysVarDescriptor* system = sysvarFindByName(name);
    return system ? variableId(system->id) : VariableId::None;
}

/// With an icon named, there is no difference between it and the executing one.
VariableId asWrittenWithIcon(VariableId id) {
    if (id == variableId(SysVar::ExecutingIconID)) return variableId(SysVar::IconID);
    return id == variableId(SysVar::ExecutingIconTitle) ? variableId(SysVar::IconTitle) : id;
}

/// What `varLookup` found lately: a script asks for the same few, an icon's "Args" and "Result" above all,
/// on every call. It holds while nothing that the files hold has changed.
struct {
    uint64_t edits = 0;
    std::vector<std::tuple<IconId, std::string, VariableId>> found;
} lookups;

constexpr size_t kMostRememberedLookups = 32;

std::optional<VariableId> rememberedLookup(IconId holder, std::string_view name) {
    // Outdated entries are only ignored here; `rememberLookup` clears them when it next adds one.
    if (lookups.edits != storageEditCount()) return std::nullopt;
    for (const auto& [knownHolder, knownName, id] : lookups.found) {
        if (knownHolder == holder && knownName == name) return id;
    }
    return std::nullopt;
}

void rememberLookup(IconId holder, std::string_view name, VariableId id) {
    // Entries share one edit count, so those from an older count must go before the new count is
    // taken over. A full list is cleared in the same way.
    if (lookups.edits != storageEditCount() || lookups.found.size() == kMostRememberedLookups) {
        lookups.edits = storageEditCount();
        lookups.found.clear();
    }
    lookups.found.emplace_back(holder, name, id);
}

}  // namespace

bool varLoadNameIndex(FileIndex file) {
    NameIndex index{file, {}};
    VariableItems::names(file).read([&](TagListView items) {
        for (const TagItem& item : items) {
            const std::string_view stored = textBeforeNul(item.data);
            // Free numbers stay out of the index, so a search for the mark itself is always left
            // to the scan. `try_emplace` keeps the first number of a repeated name, as the scan
            // does.
            if (stored != kFreeNumberMark && isUserVariable(VariableId(item.tag)))
                index.numbers.try_emplace(textToLower(stored), VariableId(item.tag));
        }
        return true;
    });
    nameIndex = std::move(index);
    return true;
}

void varDropNameIndex() { nameIndex = {}; }

// The mark is refused as a name, or a free number would pass for a variable.
VariableId varFindByName(FileIndex file, std::string_view name) {
    return name == kFreeNumberMark ? VariableId::None : findNameItem(file, name);
}

// Tries the number that has the name, then one marked free, then the one above the highest: 13
// after 12, but `None` after 8192. Nothing is reserved, so until `varSetName` stores the name,
// another call can answer the same number.
VariableId varFindOrNext(FileIndex file, std::string_view name) {
    for (const std::string_view wanted : {name, kFreeNumberMark}) {
        if (const VariableId id = findNameItem(file, wanted); id != VariableId::None) return id;
    }
    // `varHighestNumber` passes over marked numbers, but if there were one, the loop would have
    // returned it already.
    const VariableId highest = varHighestNumber(file);
    return highest < kLastUserVariable ? VariableId(raw(highest) + 1) : VariableId::None;
}

std::string varGetNameText(FileIndex file, VariableId id) {
    return VariableItems::names(file).read([id](TagListView items) {
        const std::string_view name = items.getString(id);
        // Copied to a string because the view is only good while the items are being read. A
        // number marked free counts as having no name.
        return std::string(name == kFreeNumberMark ? "" : name);
    });
}

Error varSetName(FileIndex file, VariableId id, std::string_view name) {
    // An empty name is refused because readers take it to mean that the number has none.
    if (!isUserVariable(id) || name.empty()) return kNoSuchVariable;
    return VariableItems::names(file).put(id, terminatedText(name));
}

std::vector<NamedVariable> varNames(FileIndex file) {
    return VariableItems::names(file).read([](TagListView items) {
        std::vector<NamedVariable> names;
        for (const TagItem& item : items) {
            const std::string_view name = textBeforeNul(item.data);
            if (name != kFreeNumberMark && isUserVariable(VariableId(item.tag)))
                names.push_back({VariableId(item.tag), std::string(name)});
        }
        return names;
    });
}

VariableId varHighestNumber(FileIndex file) {
    VariableId highest = VariableId::None;
    // Stored order need not be numeric order, so all names are compared.
    for (const NamedVariable& variable : varNames(file)) highest = std::max(highest, variable.id);
    return highest;
}

// Rebuilds the record from the names and writes it only if its bytes differ from those stored. Its
// keys are in upper case, unlike the lower-case ones of the index in memory. Without names, the
// record is deleted.
Error varWriteNameIndex(FileIndex file) {
    const std::vector<NamedVariable> names = varNames(file);
    if (names.empty()) {
        varDeleteNameIndex(file);
        return Error::None;
    }
    HashTable index(names.size());
    for (const NamedVariable& variable : names) index.insert(textToUpper(variable.name), raw(variable.id));

    Bytes content = index.toBytes();
    if (rmCopyRecord(fileRecordOf(file, HeaderWord::VariableIndex)).valueOr({}) == content)
        return Error::None;
    return filePutRecord(file, HeaderWord::VariableIndex, std::move(content));
}

void varDeleteNameIndex(FileIndex file) { fileDeleteRecordOf(file, HeaderWord::VariableIndex); }

bool varExists(IconId holder, VariableId id) {
    // The holder of a file's own variables tests false and so skips the check for a valid icon.
    if (!isUserVariable(id) || (holder && !iconIsValid(holder))) return false;
    // Having an item among the values is what counts; neither a name nor a description makes a
    // variable exist.
    return VariableItems::values(holder).read([id](TagListView items) { return items.contains(id); });
}

VariableId varFindUser(IconId holder, std::string_view name) {
    const VariableId id = varFindByName(holder.file(), name);
    // The name may belong to a number that only another holder in the file uses, so finding it is
    // not enough.
    return varExists(holder, id) ? id : VariableId::None;
}

VariableId varLookup(IconId holder, std::string_view name) {
    if (name.size() > kMaxScriptName) return VariableId::None;
    if (const std::optional<VariableId> known = rememberedLookup(holder, name)) return *known;
    const VariableId id = orSystemVariable(varFindUser(holder, name), name);
    // What is not found may only be unreadable for now.
    if (id != VariableId::None) rememberLookup(holder, name, id);
    return id;
}

VariableId varLookupInFile(FileIndex file, std::string_view name) {
    return orSystemVariable(varFindByName(file, name), name);
}

VariableId exVarMapToFile(FileIndex file, VariableId id, FileIndex otherFile) {
    // Other ids do not depend on the file's names and stay as they are.
    if (!isUserVariable(id)) return id;
    const std::string name = varGetNameText(file, id);
    // If the other file lacks the name but a system variable has it, that variable's id is the
    // answer.
    return name.empty() ? VariableId::None : varLookupInFile(otherFile, name);
}

// Names lie with the file and values with the holder, so the two are joined by number. The order
// is that of the values, and a value whose number has no name is left out.
std::vector<NamedVariable> varListOf(IconId holder) {
    std::map<VariableId, std::string> names;
    for (NamedVariable& variable : varNames(holder.file()))
        names.emplace(variable.id, std::move(variable.name));
    return VariableItems::values(holder).read([&](TagListView items) {
        std::vector<NamedVariable> variables;
        for (const TagItem& item : items) {
            if (const auto named = names.find(VariableId(item.tag)); named != names.end())
                variables.push_back({named->first, named->second});
        }
        return variables;
    });
}

std::string varName(IconId holder, VariableId id) {
    if (const SysVarDescriptor* system = sysvarDescriptor(id)) return std::string(system->name);
    return varExists(holder, id) ? varGetNameText(holder.file(), id) : std::string();
}

std::string varQualifiedName(FileIndex file, VariableId id, IconId qualifier, bool keepDeletedName) {
    // Without a qualifier, the variable is looked for among the file's own.
    std::string name = qualifier ? varName(qualifier, asWrittenWithIcon(id)) : varName(fileHolder(file), id);
    if (name.empty() && keepDeletedName) name = varGetNameText(file, id);
    // `IconItself` may stay without a name: with an icon titled "Intro" it then reads @"Intro".
    if (name.empty() && id != variableId(SysVar::IconItself))
        name = reservedTitle(ReservedTitle::DeletedVariable);
    if (!qualifier) return name;
    return name + '@' +
           strQuote(iconIsValid(qualifier) ? iconGetTitle(qualifier)
                                           : reservedTitle(ReservedTitle::DeletedIcon));
}

}  // namespace loom
