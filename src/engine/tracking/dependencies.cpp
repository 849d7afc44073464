// A stored list: i32 0, i32 interval, u32 mask, then for each entry i16 event, i32 argument, i32 qualifier.

#include "engine/tracking/dependencies.h"

#include <algorithm>

#include "core/input/key_codes.h"
#include "lang/code/code_walker.h"
#include "lang/functions/function_table.h"
#include "lang/variables/system_variables.h"

namespace loom {
namespace {

constexpr RuntimeEvent kIconEvents[] = {
    RuntimeEvent::MatchedEver,  RuntimeEvent::Motion,      RuntimeEvent::Display,
    RuntimeEvent::EntryText,    RuntimeEvent::IconEntered, RuntimeEvent::MediaPosition,
    RuntimeEvent::MediaPlaying, RuntimeEvent::MediaRate,   RuntimeEvent::MediaLength};

// isList refuses any higher number, so this must name the last event of the enumeration.
constexpr uint16_t kLastEvent = raw(RuntimeEvent::MediaLength);

/// Whether the bytes are a list at all: a head and whole entries of events that exist. Courses of an older
/// form kept the source text of a movie's file name where its list belongs.
bool isList(ByteView stored) {
    // The length test comes first, as the subtraction would wrap for a shorter block. With a head
    // of 12 bytes and entries of 10, a block of 32 passes and one of 30 does not.
    if (stored.size() < DependencyList::kHeadSize ||
        (stored.size() - DependencyList::kHeadSize) % DependencyList::kEntrySize != 0)
        return false;
    for (size_t at = DependencyList::kHeadSize; at < stored.size(); at += DependencyList::kEntrySize)
        if (ByteReader(stored.subspan(at)).u16() > kLastEvent) return false;
    return true;
}

bool concernsKey(RuntimeEvent event) {
    return event == RuntimeEvent::KeyState || event == RuntimeEvent::KeyPress;
}

// 0 stands for any on either side, so an event that names no argument also reaches entries for a
// particular one.
bool equalOrAny(uint32_t a, uint32_t b) { return a == b || a == 0 || b == 0; }

/// The Ctrl key also stands in for the Command key, which this keyboard lacks.
bool controlForCommand(const Dependency& entry, const Dependency& event) {
    return concernsKey(event.event) && KeyCode(event.argument) == virtualKeyCode(VirtualKey::Control) &&
           entry.argument == sysvarDescriptor(SysVar::CommandDown).trigger();
}

bool matches(const Dependency& entry, const Dependency& event) {
    if (entry.event != event.event) return false;
    if (!equalOrAny(entry.argument, event.argument) && !controlForCommand(entry, event)) return false;
    // The qualifier counts only for a changed variable; for other events the argument has already
    // settled the match.
    return event.event != RuntimeEvent::VariableChanged ||
           equalOrAny(entry.qualifier.bits(), event.qualifier.bits());
}

// Keeps the mask and interval in step with the entries, which a direct push would not. Past
// kMaxEntries an entry is dropped and leaves both unchanged.
void append(DependencyList& list, const Dependency& entry) {
    if (list.entries.size() >= DependencyList::kMaxEntries) return;
    list.entries.push_back(entry);
    list.mask |= eventBit(entry.event);
    // An interval of 0 means no timer yet; timers of 500, 200 and 300 leave 200.
    if (entry.event == RuntimeEvent::Timer && (list.interval == 0 || entry.argument < list.interval))
        list.interval = entry.argument;
}

// For an icon trigger the answer is the icon that the reference names, else the context icon where
// the reference is about its own, else 0, which matches any icon. An icon chosen at run time is
// not known yet, so it falls to 0 as well.
int32_t eventArgument(const SysVarDescriptor& system, VariableRef variable, IconId context) {
    if (system.trigger() != kTriggerIsIcon) return system.trigger();
    if (const IconId named = variable.qualifier(context)) return int32_t(named.bits());
    const bool aboutOwnIcon = !variable.iconAtRunTime && system.qualifier == SysVarQualifier::AnyIcon;
    return aboutOwnIcon ? int32_t(context.bits()) : 0;
}

void addVariable(DependencyList& list, VariableRef variable, IconId context) {
    const SysVarDescriptor* system = sysvarDescriptor(variable.id);
    if (system && system->change.event != RuntimeEvent::None)
        list.add({system->change.event, eventArgument(*system, variable, context), {}});
    // An assignable system variable can get two entries, one for its own event and one for
    // assignments; a variable without a descriptor gets just this one.
    if (!system || system->assignable())
        list.add({RuntimeEvent::VariableChanged, raw(variable.id), variable.qualifier(context)});
}

void addFunction(DependencyList& list, FunctionId function) {
    const SysFuncEntry* system = sysfnEntry(function);
    if (system && system->flags.has(SysFnFlag::Tracked))
        list.add({RuntimeEvent::FunctionChanged, raw(function), {}});
}

void convertKeyCode(ByteSpan field, KeyPlatform from, KeyPlatform to) {
    ByteWriter(field).u32(keyCodeConvert(ByteReader(field).u32(), from, to));
}

void swapEntry(Swapper& list) {
    const bool holdsKey = concernsKey(RuntimeEvent(list.u16()));
    const ByteSpan argument = list.data().subspan(list.position(), sizeof(int32_t));
    const bool leaving = list.direction() == SwapDirection::ToForeign;
    // Key codes are converted while the field is in this machine's byte order: before the swap on
    // the way out, after it on the way in.
    if (holdsKey && leaving) convertKeyCode(argument, KeyPlatform::Own, KeyPlatform::Macintosh);
    list.longs(2);
    if (holdsKey && !leaving) convertKeyCode(argument, KeyPlatform::Macintosh, KeyPlatform::Own);
}

}  // namespace

bool eventConcernsIcon(RuntimeEvent event) { return std::ranges::count(kIconEvents, event) > 0; }

void DependencyList::add(const Dependency& entry) {
    // An entry for one icon does not serve where any icon's event is wanted, so only a wider one counts.
    const auto covers = [&](const Dependency& present) {
        return present.event == entry.event &&
               (present.argument == 0 || present.argument == entry.argument) &&
               (!present.qualifier || present.qualifier == entry.qualifier);
    };
    // With an entry for argument 0 present, one for icon 7 adds nothing; in the other order both
    // are kept.
    if (std::ranges::none_of(entries, covers)) append(*this, entry);
}

bool DependencyList::waitsFor(const Dependency& event) const {
    // The mask turns down an event of a kind that is not listed without walking the entries.
    return (mask & eventBit(event.event)) != 0 &&
           std::ranges::any_of(entries, [&](const Dependency& entry) { return matches(entry, event); });
}

DependencyList readDependencyList(ByteView stored) {
    DependencyList list;
    if (!isList(stored)) return list;
    ByteReader in(stored);
    // Uses append rather than add, so stored duplicates survive; the stored interval and mask are
    // skipped and worked out again from the entries.
    for (in.skip(DependencyList::kHeadSize); in.remaining() >= DependencyList::kEntrySize;)
        append(list, {RuntimeEvent(in.u16()), in.i32(), IconId(in.u32())});
    return list;
}

Bytes writeDependencyList(const DependencyList& list) {
    ByteWriter out;
    out.i32(0).i32(list.interval).u32(list.mask);
    for (const Dependency& entry : list.entries)
        out.u16(raw(entry.event)).i32(entry.argument).u32(entry.qualifier.bits());
    return out.take();
}

Bytes exExprDependencies(IconId context, ByteView code) {
    DependencyList list;
    for (const CodeReference& reference : exprReferences(code)) {
        if (const VariableRef* variable = std::get_if<VariableRef>(&reference)) {
            addVariable(list, *variable, context);
        } else {
            addFunction(list, std::get<FunctionId>(reference));
        }
    }
    // Code that depends on nothing gives no bytes rather than a bare head; readDependencyList
    // turns either into an empty list.
    return list.entries.empty() ? Bytes() : writeDependencyList(list);
}

Error exDepsByteSwap(Swapper& list) {
    // The 12-byte head swaps as three longs; after it, a tail shorter than one entry is left as it
    // is.
    list.longs(DependencyList::kHeadSize / sizeof(int32_t));
    while (list.remaining() >= DependencyList::kEntrySize) swapEntry(list);
    return list.error();
}

}  // namespace loom
