// The requests that user-code libraries make of the running piece. They reach the program only as calls
// of courseloom_request by code loaded into this process; no link between programs carries them.

#include <courseloom/user_code.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <optional>

#include "core/files/file_ref.h"
#include "core/memory.h"
#include "core/text/strings.h"
#include "engine/objects/drawing_picture.h"
#include "engine/objects/runtime_object.h"
#include "engine/objects/user_code_object.h"
#include "engine/presentation/screen_update.h"
#include "engine/sound/sound_playback.h"
#include "engine/variables/variables.h"
#include "graphics/colors/program_palette.h"
#include "lang/compiler/compiler.h"
#include "lang/compiler/name_resolution.h"
#include "lang/interpreter/interpreter.h"
#include "lang/values/conversion.h"
#include "media/usercode/user_code_call.h"
#include "platform/system/shared_library.h"
#include "platform/windows/message_queue.h"
#include "storage/document/course.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "toolkit/dialog/variable_name_check.h"

namespace loom {
namespace {

constexpr uint32_t kMaxObjectData = 1024;
constexpr size_t kMaxObjectName = 255;
constexpr uint32_t kCreateVariable = 1;

enum Answer : intptr_t {
    kNothing = 0,
    kNoEntry = -1,
    kNoMemory = -2,  ///< Or no file reference.
    kTooMuchData = -3,
    kNoDrawing = -1,
};

/// Errors of the language that requests answer.
constexpr intptr_t kNotAssignable = 12;
constexpr intptr_t kBadType = 20;
constexpr intptr_t kNoTextMemory = 11;
constexpr intptr_t kUndefinedName = 22;
constexpr intptr_t kBadIcon = 23;

struct {
    /// Palettes that libraries were given, by token.
    std::map<intptr_t, Palette> palettes;
    intptr_t lastPalette = 0;
} requests;

/// The icon whose calculation is running, else the top of the course.
IconId iconContext() {
    const IconId running = exprCurrentIcon();
    return running ? running : topIcon(kCourseFile);
}

/// The text at an address that a library gives: empty for none, nothing when it leads nowhere readable.
/// A text longer than `most` bytes is cut there.
std::optional<std::string> textAt(const char* text, size_t most = size_t(1) << 20) {
    if (!text) return std::string();
    return readModuleText(text, most);
}

/// A record that a library gives, copied without trusting its address; nothing when it cannot be read, or,
/// for one that the request writes its answers into, cannot be written.
template <typename Record>
std::optional<Record> recordAt(const void* at, bool written) {
    Record record{};
    if (!readModuleBytes(at, &record, sizeof record)) return std::nullopt;
    // Written back as it is first, so that nothing is done for a record whose answers would be lost.
    if (written && !writeModuleBytes(const_cast<void*>(at), &record, sizeof record)) return std::nullopt;
    return record;
}

/// The longest entry name that is looked up.
constexpr size_t kMaxEntryName = 4096;

/// Bounds beyond any screen are taken to its far edge, where a saved run can keep them.
Rect withinObjectCoordinates(const Rect& asked) {
    const Rect& far = kObjectCoordinates;
    return {std::clamp(asked.left, far.left, far.right), std::clamp(asked.top, far.top, far.bottom),
            std::clamp(asked.right, far.left, far.right), std::clamp(asked.bottom, far.top, far.bottom)};
}

intptr_t createObject(intptr_t layer, const void* given) {
    // A request without the name may end where the name would begin.
    constexpr size_t kHead = offsetof(CourseloomObjectRequest, name);
    CourseloomObjectRequest request{};
    if (!readModuleBytes(given, &request, kHead)) return kNothing;
    const auto* nameField = static_cast<const uint8_t*>(given) + kHead;
    // Only a request of exactly the whole size has a name.
    if (request.size == sizeof(CourseloomObjectRequest) &&
        !readModuleBytes(nameField, &request.name, sizeof request.name))
        return kNothing;
    if (request.dataSize > kMaxObjectData) return kTooMuchData;
    if (!request.data && request.dataSize != 0) return kNothing;
    if (!request.library) return kNothing;
    const std::optional<std::string> library = textAt(request.library, kMaxPathLength + 1);
    if (!library) return kNothing;
    if (!request.entry) return kNoEntry;
    const std::optional<std::string> entry = textAt(request.entry, kMaxEntryName);
    if (!entry) return kNoEntry;
    if (library->size() > kMaxPathLength) return kNoMemory;
    const std::optional<std::string> name = textAt(request.name, kMaxObjectName + 1);
    if (!name) return kNothing;
    UserCodeObjectSpec spec{
        .library = *library,
        .entry = *entry,
        .name = strCopyN(*name, kMaxObjectName + 1),
        .bounds = withinObjectCoordinates({request.left, request.top, request.right, request.bottom}),
        .displayMode = request.displayMode,
    };
    spec.data.resize(request.dataSize);
    if (!readModuleBytes(request.data, spec.data.data(), spec.data.size())) return kNothing;
    return exUserObjectCreate(iconContext(), int(layer), spec);
}

/// Stores a value as the request wants it; the wanted type may be the value's own.
intptr_t storeValue(const Value& value, int32_t& type, CourseloomValue& into) {
    into = {};
    if (type == COURSELOOM_OWN_TYPE) {
        if (value.isText()) type = COURSELOOM_TEXT;
        if (value.isInteger()) type = COURSELOOM_INTEGER;
        if (value.type() == ValueType::Real) type = COURSELOOM_REAL;
    }
    switch (type) {
    case COURSELOOM_TEXT: {
        const std::string text = valueToText(value);
        const MemHandle block = memAlloc(text.size() + 1);
        if (!block) return kNoTextMemory;
        std::ranges::copy(text, memData(block).begin());
        memData(block)[text.size()] = 0;
        into.text = block.bits();
        return 0;
    }
    case COURSELOOM_INTEGER: into.integer = valueToInteger(value); return 0;
    case COURSELOOM_REAL: into.real = valueToReal(value); return 0;
    default: return kBadType;
    }
}

intptr_t compile(CourseloomExpressionRequest& request) {
    const std::optional<std::string> text = textAt(request.text);
    if (!text) return kBadType;
    const Result<CompiledCode, CompileError> code = exprCompile(iconContext(), *text);
    // A request used before keeps no code of an earlier text.
    request.code = request.codeLength = 0;
    if (!code) {
        request.errorPosition = int32_t(code.error().range.position);
        request.errorLength = int32_t(code.error().range.length);
        return intptr_t(raw(code.error().code));
    }
    const ByteView bytes = code->bytes();
    const MemHandle block = memAlloc(bytes.size());
    if (!block) return kNoTextMemory;
    std::ranges::copy(bytes, memData(block).begin());
    request.code = block.bits();
    request.codeLength = uint32_t(bytes.size());
    request.errorPosition = request.errorLength = 0;
    return 0;
}

intptr_t evaluate(CourseloomExpressionRequest& request) {
    const ByteSpan stored = memData(MemHandle(request.code));
    if (stored.empty()) return kBadType;
    // The code comes back from outside, and is checked like any stored code.
    const Result<CompiledCode> code = CompiledCode::load(ByteView(stored.data(), stored.size()));
    if (!code) return kBadType;
    const Evaluation result = exprEvaluate(iconContext(), *code, Assignments::Allowed);
    if (result.error != ExprError::None) {
        request.result = {};
        return intptr_t(raw(result.error));
    }
    return storeValue(result.value, request.type, request.result);
}

intptr_t compileAndEvaluate(CourseloomExpressionRequest& request) {
    if (const intptr_t error = compile(request); error != 0) return error;
    const intptr_t answer = evaluate(request);
    memFree(MemHandle(request.code));
    request.code = 0;
    return answer;
}

struct Resolved {
    IconId icon;
    VariableRef variable;
};

Result<Resolved, intptr_t> resolveVariable(const CourseloomVariableRequest& request) {
    const std::optional<std::string> name = textAt(request.name);
    if (!name) return kUndefinedName;
    const IconId given(uint32_t(request.iconId));
    if (request.iconNumber == 0 && request.iconId != 0 && !iconIsValid(given)) return kBadIcon;
    // The icon that the variable belongs to, when the request names one.
    IconId qualifier = request.iconId != 0 ? given : IconId();
    if (request.iconNumber != 0) qualifier = iconContext().withNumber(uint16_t(request.iconNumber));
    const Result<VariableRef, ExprError> variable =
        exprResolveVariable(iconContext(), {*name, std::nullopt}, qualifier);
    if (!variable && variable.error() == ExprError(kUndefinedName) && !qualifier) {
        // One that a library made while the piece runs.
        const VariableId made = exVarFindByName(IconId(), *name);
        if (made != VariableId::None) return Resolved{iconContext(), VariableRef{made}};
    }
    if (!variable) return intptr_t(raw(variable.error()));
    return Resolved{qualifier ? qualifier : iconContext(), *variable};
}

intptr_t getVariable(CourseloomVariableRequest& request) {
    const Result<Resolved, intptr_t> resolved = resolveVariable(request);
    if (!resolved) return resolved.error();
    const Value value =
        exVarGet(iconContext(), resolved->variable.id, resolved->variable.qualifier(resolved->icon));
    return storeValue(value, request.type, request.value);
}

intptr_t setVariable(CourseloomVariableRequest& request) {
    // A text that cannot be read makes nothing, not even the variable.
    const std::optional<std::string> text =
        request.type == COURSELOOM_TEXT ? textAt(request.value.input) : std::string();
    if (!text) return kBadType;
    Result<Resolved, intptr_t> resolved = resolveVariable(request);
    const bool mayCreate =
        (request.flags & kCreateVariable) && request.iconNumber == 0 && request.iconId == 0;
    if (!resolved && resolved.error() == kUndefinedName && mayCreate) {
        // Resolving read the name. One that no script could write, or a reserved word, makes nothing, since
        // nothing could name it again.
        const std::string name = textAt(request.name).value_or(std::string());
        if (varNameFormFault(name)) return kUndefinedName;
        const VariableId made = exVarDefineRuntime(IconId(), name);
        if (made == VariableId::None) return kUndefinedName;
        resolved = Resolved{iconContext(), VariableRef{made}};
    }
    if (!resolved) return resolved.error();
    if (!exprVariableIsAssignable(resolved->variable)) return kNotAssignable;
    Value value;
    switch (request.type) {
    case COURSELOOM_TEXT: value = Value(*text); break;
    case COURSELOOM_INTEGER: value = Value(request.value.integer); break;
    case COURSELOOM_REAL: value = Value(request.value.real); break;
    default: return kBadType;
    }
    exVarSet(iconContext(), resolved->variable.id, resolved->variable.qualifier(resolved->icon), value);
    return 0;
}

intptr_t setErasable(intptr_t flag, intptr_t iconNumber) {
    DisplayObject* picture =
        exFindObject(topIcon(kCourseFile).withNumber(uint16_t(iconNumber)), ObjectNumber::Drawing);
    if (!picture) return kNoDrawing;
    exTrailer(*picture)->erasable = flag != 0;
    return 0;
}

intptr_t givePalette() {
    const Palette palette = colorPalette();
    if (!palette) return kNothing;
    // One token for each palette, so that a library that asks as it draws does not fill the table.
    for (const auto& [token, given] : requests.palettes)
        if (given.entries().data() == palette.entries().data()) return token;
    requests.palettes[++requests.lastPalette] = palette;
    return requests.lastPalette;
}

intptr_t setPalette(intptr_t token, intptr_t flags) {
    const auto found = requests.palettes.find(token);
    if (found == requests.palettes.end()) return kNothing;
    exDropTransition();
    colorSetPalette(found->second, Flags<SetPaletteOption>::fromBits(uint32_t(flags)));
    return 1;
}

/// Serves a request on a copy of its record, which takes the answers back.
template <typename Record>
intptr_t withRecord(void* at, intptr_t (*served)(Record&)) {
    std::optional<Record> record = recordAt<Record>(at, true);
    if (!record) return kNothing;
    const intptr_t answer = served(*record);
    writeModuleBytes(at, &*record, sizeof *record);
    return answer;
}

intptr_t command(intptr_t code, const void* at) {
    const std::optional<CourseloomCommandRequest> command = recordAt<CourseloomCommandRequest>(at, false);
    if (!command) return kNothing;
    return exUserObjectCommand(command->object, int32_t(code), command->value, command->secondValue);
}

intptr_t repaint(const void* at) {
    const std::optional<CourseloomRepaintRequest> repaint = recordAt<CourseloomRepaintRequest>(at, false);
    if (repaint)
        exUserObjectRepaint(repaint->object, repaint->list,
                            {repaint->left, repaint->top, repaint->right, repaint->bottom});
    return 0;
}

intptr_t serve(uint32_t message, intptr_t w, void* l) {
    switch (message) {
    case COURSELOOM_CREATE_OBJECT: return createObject(w, l);
    case COURSELOOM_DELETE_OBJECT: exUserObjectDelete(int32_t(reinterpret_cast<intptr_t>(l))); return 0;
    case COURSELOOM_COMMAND_OBJECT: return command(w, l);
    case COURSELOOM_REPAINT_OBJECT: return repaint(l);
    case COURSELOOM_GET_PALETTE: return givePalette();
    case COURSELOOM_SET_PALETTE: return setPalette(w, reinterpret_cast<intptr_t>(l));
    case COURSELOOM_FILE_PALETTE:
        exDropTransition();
        colorUseFilePalette();
        return 0;
    case COURSELOOM_COMPILE: return withRecord<CourseloomExpressionRequest>(l, compile);
    case COURSELOOM_EVALUATE: return withRecord<CourseloomExpressionRequest>(l, evaluate);
    case COURSELOOM_COMPILE_EVALUATE: return withRecord<CourseloomExpressionRequest>(l, compileAndEvaluate);
    case COURSELOOM_SET_ERASABLE: return setErasable(w, reinterpret_cast<intptr_t>(l));
    case COURSELOOM_GET_VARIABLE: return withRecord<CourseloomVariableRequest>(l, getVariable);
    case COURSELOOM_SET_VARIABLE: return withRecord<CourseloomVariableRequest>(l, setVariable);
    case COURSELOOM_STOP_SOUND: exSoundStop(true); return 0;
    default: return 0;
    }
}

/// The requests whose second parameter is a record; a null one is refused.
bool takesRecord(uint32_t message) {
    switch (message) {
    case COURSELOOM_CREATE_OBJECT:
    case COURSELOOM_COMMAND_OBJECT:
    case COURSELOOM_REPAINT_OBJECT:
    case COURSELOOM_COMPILE:
    case COURSELOOM_EVALUATE:
    case COURSELOOM_COMPILE_EVALUATE:
    case COURSELOOM_GET_VARIABLE:
    case COURSELOOM_SET_VARIABLE: return true;
    default: return false;
    }
}

}  // namespace

void exUserRequestsStart() { requests = {}; }

}  // namespace loom

namespace loom {
namespace {

/// A request from another of the library's threads is served on the program's, as messages to the
/// presentation window are, while that thread waits for the answer; 0 when the program ends first.
intptr_t serveFromOtherThread(uint32_t message, intptr_t w, void* l) {
    try {
        const auto answer = std::make_shared<std::promise<intptr_t>>();
        std::future<intptr_t> answered = answer->get_future();
        postCallFromAnyThread([=] {
            answer->set_value(courseloom_request(message, w, l));
            // What the program raised while serving it goes on here, where it was served, unless a call into
            // a library is under way on this thread, which raises it as it returns.
            if (!ucdInsideLibraryCall()) ucdRaiseHeld();
        });
        return answered.get();
    } catch (...) {
        return 0;
    }
}

}  // namespace
}  // namespace loom

extern "C" intptr_t courseloom_request(uint32_t message, intptr_t w, void* l) noexcept {
    if (!loom::isProgramThread()) return loom::serveFromOtherThread(message, w, l);
    if (loom::takesRecord(message) && !l) return 0;
    if (!loom::isCourseOpen()) return 0;
    try {
        return loom::serve(message, w, l);
    } catch (...) {
        loom::ucdHoldException(std::current_exception());
        return 0;
    }
}
