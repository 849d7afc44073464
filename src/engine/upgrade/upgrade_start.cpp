/*
 * Connects the upgrade rules to the file slots through one static object, which is installed both
 * as the part that converts a file once it is loaded and as the converter for old files.
 */
#include "engine/upgrade/upgrade_start.h"

#include "engine/upgrade/old_file.h"
#include "engine/upgrade/upgrade_table.h"
#include "storage/slots/host.h"

namespace loom {
namespace {

class Upgrader : public FileSlotPart, public OldFileConverter {
    Error fileLoaded(FileIndex file) override { return convertFile(file); }
    Error convertOldFile(FileRef& file, FileIndex slot, OldFileKind kind) override {
        // The namespace has to be named, as the bare name would call this method again.
        return loom::convertOldFile(file, slot, kind);
    }
} upgrader;

}  // namespace

void upgradeStartUp() {
    installFileSlotPart(FilePartRole::Upgrade, &upgrader);
    setOldFileConverter(&upgrader);
}

void upgradeShutDown() {
    installFileSlotPart(FilePartRole::Upgrade, nullptr);
    setOldFileConverter(nullptr);
}

}  // namespace loom
