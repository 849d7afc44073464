#include "shell/commands/mail_command.h"

#include "core/alerts/alerts.h"
#include "core/files/file_ref.h"
#include "core/time/program_watch.h"
#include "platform/system/mail.h"
#include "shell/commands/file_commands.h"
#include "storage/records/record_files.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

/// The desktop's mail starter ends so when it finds no mail program to compose with.
constexpr int kNoMailClientStatus = 3;

/// The mail program has been asked to compose the message; what the author does there is theirs.
bool askToSave(FileIndex file) {
    if (!fileIsModified(file) && !fileIsUntitled(file)) return true;
    const SaveBeforeMailingMessage what =
        fileIsLibrary(file) ? SaveBeforeMailingMessage::Library : SaveBeforeMailingMessage::Course;
    if (alertShow(Alert::SaveBeforeMailing, what) != AlertAnswer::First) return false;
    return saveWithChanges(file);
}

void reportNotSent(Error error) {
    if (error == Error::NoApplication) {
        alertShow(Alert::MailNotSent, MailNotSentMessage::NotSetUp);
    } else {
        alertShow(Alert::MailNotSent, MailNotSentMessage::General);
    }
}

}  // namespace

void sendShownFileByMail(const CommandCall& call) {
    const FileIndex file = call.now.shownFile;
    if (file == FileIndex::None) return;
    if (!mailProgramAvailable()) return reportNotSent(Error::NoApplication);
    if (!askToSave(file)) return;
    // Saving may have given the file a new name, so its reference is read only now.
    const std::optional<FileRef> ref = rmFileRef(file);
    if (!ref) return reportNotSent(Error::FileNotFound);
    const Result<ProcessId> started = composeMailWithAttachment(fileRefGetPath(*ref));
    if (!started) return reportNotSent(started.error());
    // It ends soon when it cannot compose; one that still runs after a while has the message open.
    taskWatchProgramEnd(*started, kStarterWatchMs, [](int status) {
        reportNotSent(status == kNoMailClientStatus ? Error::NoApplication : Error::Failed);
    });
}

}  // namespace loom
