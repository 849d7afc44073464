/*
 * Holds the property values chosen for a batch change and writes them to the selected icons, one
 * icon after the other. The settings are created by the first `batchSettings` call and last until
 * they are freed. Their choices match `iconPropTable` row for row, so one index serves both.
 */
#include "dialogs/batch/batch_change.h"

#include "core/text/format.h"
#include "core/text/string_table.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "platform/system/clock.h"
#include "storage/icons/icon_titles.h"
#include "toolkit/commands/edit_op.h"
#include "toolkit/controls/progress.h"

namespace loom {
namespace {

enum Text { kProgressText = 8714, kChangedText };

constexpr uint32_t kProgressDelayMs = 3000;

std::optional<BatchSettings> settings;

}  // namespace

BatchSettings::BatchSettings() {
    for (const IconPropEntry& property : iconPropTable()) {
        BatchChoice& choice = choices.emplace_back();
        // A property with a list of choices starts on the first code of that list.
        if (!property.choices.empty()) choice.given.value = strCodeListEntries(property.choices).front().code;
    }
}

BatchSettings& batchSettings() { return settings ? *settings : settings.emplace(); }
bool iconPropsAnyActive() { return settings && std::ranges::any_of(settings->choices, &BatchChoice::chosen); }
void batchChangeFreeAll() { settings.reset(); }

void batchChangeBegin(IconId map) {
    if (!iconPropsAnyActive() || !mapEndTitleEdits()) return;
    undoClear();
    const std::vector<IconId> icons = mapSelectedIn(map);
    // A copy, so that a change to the settings cannot alter a run under way.
    const std::vector<BatchChoice> choices = batchSettings().choices;
    const uint32_t start = tickCount();
    std::optional<ProgressScope> progress;
    for (int done = 0; const IconId icon : icons) {
        // A short run shows no progress box. The unsigned difference stays right when the clock
        // wraps.
        if (!progress && tickCount() - start > kProgressDelayMs)
            progress.emplace(strLoadText(kProgressText), 0, int(icons.size()));
        thermSetText(titleGet(icon));
        thermSetPos(done++);
        for (size_t index = 0; index < choices.size(); ++index) {
            if (!choices[index].chosen) continue;
            // Leaving here keeps the changes already made.
            if (thermPump()) return;
            const IconPropEntry& property = iconPropTable()[index];
            if (iconPropWrite(property, icon, choices[index].given))
                thermSetText(fmtPrintf(strLoadText(kChangedText), titleGet(icon), property.label));
        }
    }
}

}  // namespace loom
