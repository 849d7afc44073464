#include "sysfuncs/environment/environment_functions.h"

#include "core/alerts/beep.h"
#include "engine/input/time_out.h"
#include "engine/run/session.h"
#include "engine/state/runtime_tasks.h"
#include "lang/functions/binding.h"
#include "platform/base/arithmetic.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

constexpr int64_t kMillisecondsPerMinute = 60'000;

void saveRecords(int everyMinutes) {
    constexpr IconId kRepeating = topIcon(kCourseFile);
    exTaskRemove(RuntimeTaskKind::SaveRecords, kRepeating, 0);
    if (everyMinutes > 0) {
        exTaskAdd(RuntimeTaskKind::SaveRecords, kRepeating, 0,
                  saturate<int32_t>(everyMinutes * kMillisecondsPerMinute));
    } else {
        exTaskAdd(RuntimeTaskKind::SaveRecords, {}, 0, 1);
    }
}

void bindRunFunctions() {
    sysfnBind(SysFn::SaveRecords, saveRecords);
    sysfnBind(SysFn::SyncPoint, exSyncPoint);
    sysfnBind(SysFn::SyncWait, exSyncWait);
    sysfnBind(SysFn::TimeOutGoTo,
              [](IconId icon) { exTimeOutSetTarget(iconIsValid(icon) ? icon : IconId()); });
}

void bindPlatformFunctions() {
    sysfnBind(SysFn::Beep, utilBeep);
    sysfnBind(SysFn::Application, [] { return std::string("ZUL "); });
    sysfnBind(SysFn::TestPlatform, [](const Value& /*otherPlatform*/, const Value& ours) { return ours; });
    sysfnBind(SysFn::DisableCmdSpace, [] {});
}

}  // namespace

void bindEnvironmentFunctions() {
    bindRunFunctions();
    bindPlatformFunctions();
    bindWindowFunctions();
    bindInputFunctions();
    bindNetworkFunctions();
}

}  // namespace loom
