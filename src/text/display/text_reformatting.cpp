#include "text/display/text_reformatting.h"

#include "core/alerts/alerts.h"
#include "core/text/format.h"
#include "graphics/picture/pig_copy.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/records.h"
#include "storage/references/back_references.h"
#include "text/layout/text_layout.h"
#include "text/object/host.h"
#include "text/object/text_runs.h"
#include "text/packing/packed_text.h"
#include "toolkit/controls/progress.h"

namespace loom {
namespace {

Error reformatText(Bytes& packed, Rect& bounds, FileIndex file, bool rebuildRuns) {
    const OwnedText text = textObjUnpack(packed, file);
    if (!text) return Error::DamagedFile;
    if (rebuildRuns) textObjMarkRunsStale(*text);
    if (textObjectHosts().refreshTextLinks) textObjectHosts().refreshTextLinks(*text);
    const TextLayoutResult layout = textObjLayoutAll(*text);
    if (failed(layout.error)) return layout.error;
    if (!text->scrollBar) bounds.bottom = layout.bottom;
    packed = textObjPack(*text);
    return Error::None;
}

/// `holder` is no library link.
Error reformatPicture(IconId holder, bool rebuildRuns) {
    const RecordId record = iconContentRecord(holder);
    if (!record || !rmRecordExists(record)) return Error::None;
    Result<Bytes> picture = rmCopyRecord(record);
    if (!picture) return picture.error();
    const std::optional<ReferenceList> references =
        rebuildRuns ? iconCollectReferences(holder) : std::nullopt;

    Error error = Error::None;
    const PigError damage = pigResizeTexts(*picture, [&](Bytes& packed, Rect& bounds) {
        error = reformatText(packed, bounds, holder.file(), rebuildRuns);
        return !failed(error);
    });
    if (failed(damage)) return pigErrorAlert(damage);
    if (!failed(error)) error = rmPutRecord(record, RecordType::Picture, std::move(*picture));
    if (failed(error)) return error;

    iconChanged(holder);
    return !references || bkrefUpdate(holder, *references) ? Error::None : Error::Failed;
}

Error reformatIcon(IconId icon, bool rebuildRuns) {
    const IconId holder = libResolveIcon(icon);
    const bool mayHavePicture =
        holder && (iconType(holder) == IconType::Display || iconType(holder) == IconType::Interaction);
    return mayHavePicture ? reformatPicture(holder, rebuildRuns) : Error::None;
}

void redisplay(std::span<const IconId> icons) {
    if (textObjectHosts().redisplayIcons) textObjectHosts().redisplayIcons(icons);
}

/// False when the user wants to stop.
bool showProgress(int done, int count) {
    thermSetPos(done);
    thermSetText(fmtPrintf("%d of %d icons", done + 1, count));
    return !thermPump() || alertShow(Alert::StopReformatting) != AlertAnswer::First;
}

}  // namespace

Error wordwrapIcon(IconId icon, bool rebuildRuns) {
    const Error error = reformatIcon(icon, rebuildRuns);
    if (!failed(error)) redisplay({&icon, 1});
    return error;
}

bool wordwrapIcons(std::span<const IconId> icons, ReformatOptions options) {
    const int count = int(icons.size());
    std::optional<ProgressScope> progress;
    if (options.showProgress) progress.emplace("Reformatting text", 0, count);

    const TextObjectHosts& hosts = textObjectHosts();
    const IconId edited = hosts.editedIcon ? hosts.editedIcon() : IconId();
    if (edited && hosts.reformatEditedTexts) hosts.reformatEditedTexts();

    std::vector<IconId> changed;
    int done = 0;
    for (; done < count; ++done) {
        if (icons[done] == edited) continue;
        if (progress && !showProgress(done, count)) break;
        if (failed(reformatIcon(icons[done], options.rebuildRuns))) break;
        changed.push_back(icons[done]);
    }
    redisplay(changed);
    return done == count;
}

}  // namespace loom
