/*
 * Starts the engine's variables, live expressions, tasks and score without an application around
 * them, and passes each step of their life to the modules in turn. Construction binds the
 * functions and opens the state file before the modules first initialise. save() and restore() are
 * a pair: the descriptors of one are the input of the other.
 */
#include "support/variables_session.h"

#include <array>

#include "engine/state/runtime_tasks.h"
#include "engine/state/score.h"
#include "engine/state/state_file.h"
#include "engine/tracking/live_expressions.h"
#include "engine/variables/variables.h"
#include "sysfuncs/evaluation/evaluation_functions.h"
#include "sysfuncs/general/general_functions.h"

namespace loom {
namespace {

// The order is part of the descriptors' format: save() appends one for each module, and restore()
// finds the module by the same index.
std::array<RuntimeModule*, 4> modules() {
    return {&exModTasks(), &exModTracking(), &exModVariables(), &exModScore()};
}

// Throws because a constructor has no other way to report a failed start.
void require(Error error) {
    if (failed(error)) throw std::runtime_error("the run does not start: " + std::to_string(raw(error)));
}

}  // namespace

VariablesSession::VariablesSession() {
    exVariablesInit();
    bindGeneralFunctions();
    bindEvaluationFunctions();
    bindScoreVariables();
    require(exStateFileOpen(std::nullopt));
    restart();
}

VariablesSession::~VariablesSession() {
    for (RuntimeModule* module : modules()) module->release();
    exStateFileClose();
    exVariablesTerm();
}

void VariablesSession::restart() {
    // All modules stop before the first one initialises again.
    for (RuntimeModule* module : modules()) module->stop();
    for (RuntimeModule* module : modules()) require(module->initialise(true));
}

Result<VariablesSession::Descriptors> VariablesSession::save() {
    Descriptors descriptors;
    for (RuntimeModule* module : modules()) {
        ByteWriter descriptor;
        if (const Error error = module->save(descriptor); failed(error)) return error;
        // A descriptor of another length than the module announces ends the save.
        if (descriptor.size() != module->descriptorSize()) return Error::BadData;
        descriptors.push_back(descriptor.take());
    }
    return descriptors;
}

Error VariablesSession::restore(const Descriptors& descriptors) {
    for (RuntimeModule* module : modules()) module->release();
    // Expects at most one descriptor for each module, in the order of save().
    for (size_t index = 0; index < descriptors.size(); ++index) {
        ByteReader descriptor(descriptors[index]);
        if (const Error error = modules()[index]->restore(descriptor); failed(error)) return error;
    }
    return Error::None;
}

}  // namespace loom
