/*
 * Adds up bytes, time and transfers for each source in one shared profile. File reads come in
 * through `netProfFileRead`, which finds the source from the file's type; network transfers come
 * through `NetProfTransfer`, which is told its source. Both end in `record`. The totals are kept
 * even when profiling is off, so `netProfQuery` works either way, while the detail by name and the
 * report need the switch that `netProfStartup` reads.
 */
#include "core/files/net_profile.h"

#include <array>
#include <map>

#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/settings/folders.h"
#include "core/text/format.h"
#include "core/text/url.h"
#include "platform/base/arithmetic.h"
#include "platform/base/enums.h"
#include "platform/system/clock.h"

namespace loom {
namespace {

constexpr std::string_view kSwitchFile = "NETPROF.on";
constexpr std::string_view kReportFile = "NETPROF.txt";
// Indexed by the value of `NetSource`, so the order must follow that enum.
constexpr std::array<std::string_view, kNetSourceCount> kSourceNames = {"piece", "external", "plugin"};
constexpr uint64_t kMicrosecondsPerSecond = 1000000;
constexpr uint64_t kMicrosecondsPerMillisecond = 1000;

struct Figures {
    int64_t bytes = 0;
    uint64_t microseconds = 0;
    int64_t transfers = 0;

    void add(int64_t more, uint64_t time) {
        bytes += more;
        microseconds += time;
        ++transfers;
    }
    int64_t bandwidth() const {
        // Worked out in floating point, as the product could overflow an integer. 500000 bytes in
        // 250000 microseconds give 2000000 bytes per second; no time at all gives 0.
        return microseconds == 0 ? 0 : int64_t(double(bytes) * kMicrosecondsPerSecond / double(microseconds));
    }
};

struct ProfileState {
    bool on = false;
    std::array<Figures, kSourceNames.size()> sources;
    /// Of each source, by file or address.
    std::map<std::pair<NetSource, std::string>, Figures> detail;
    // The last file classified and its source. A file read in many blocks then asks the disk for
    // its type only once.
    std::string lastPath;
    NetSource lastSource = NetSource::External;
};

ProfileState profile;

NetSource sourceOfFile(std::string_view path) {
    if (path == profile.lastPath) return profile.lastSource;
    NetSource source = NetSource::External;
    switch (fsFileType(FileRef{.path = std::string(path)})) {
    case FileType::Course:
    case FileType::PackagedCourse:
    case FileType::Library:
    case FileType::PackagedLibrary: source = NetSource::Piece; break;
    case FileType::PlugIn: source = NetSource::PlugIn; break;
    // All other types, a missing file included, stay `External`.
    default: break;
    }
    profile.lastPath = path;
    profile.lastSource = source;
    return source;
}

void record(NetSource source, std::string_view name, int64_t bytes, uint64_t microseconds) {
    profile.sources[raw(source)].add(bytes, microseconds);
    if (profile.on) profile.detail[{source, std::string(name)}].add(bytes, microseconds);
}

std::string reportLine(std::string_view source, std::string_view name, const Figures& figures) {
    return fmtPrintf("%s\t%s\t%ld\t%ld\t%ld\t%ld\r\n", source, name, long(figures.bytes),
                     long(figures.microseconds / kMicrosecondsPerMillisecond), long(figures.bandwidth()),
                     long(figures.transfers));
}

FileRef inDataFolder(std::string_view name) { return fileRefWithName(appDataFolderRef(true), name); }

}  // namespace

void netProfStartup() {
    profile = {};
    // Only the presence of the file counts, not its contents, and it is looked for just here.
    profile.on = fsExists(inDataFolder(kSwitchFile));
}

void netProfReset() {
    // The switch outlives the reset, so the disk need not be asked again.
    const bool on = profile.on;
    profile = {};
    profile.on = on;
}

bool netProfIsOn() { return profile.on; }

std::string_view netSourceName(NetSource source) { return kSourceNames[raw(source)]; }

void netProfFileRead(std::string_view path, int64_t bytes, uint64_t microseconds) {
    // Failed reads arrive as 0 bytes and are left out, as are reads at the end of a file.
    if (bytes > 0) record(sourceOfFile(path), path, bytes, microseconds);
}

NetProfTransfer::NetProfTransfer(NetSource source, std::string address)
    : source_(source), address_(urlWithoutPassword(address)), lastTime_(machineMicroseconds()) {}

// Books the time since the last `progress`, with no bytes; `record` counts it as one more
// transfer.
NetProfTransfer::~NetProfTransfer() { progress(0); }

void NetProfTransfer::progress(int64_t bytes) {
    const uint64_t now = machineMicroseconds();
    // Each call books only the time since the one before: created at 100 and called at 150 and
    // 180, it adds 50 and then 30.
    record(source_, address_, bytes, now - std::exchange(lastTime_, now));
}

int32_t netProfQuery(NetSource source, NetFigure figure) {
    const Figures& figures = profile.sources[raw(source)];
    switch (figure) {
    case NetFigure::Bandwidth: return saturate<int32_t>(figures.bandwidth());
    // A total beyond the 32-bit range is held at its limit: 3000000000 bytes read as 2147483647.
    case NetFigure::TotalBytes: return saturate<int32_t>(figures.bytes);
    case NetFigure::ElapsedTime:
        return saturate<int32_t>(int64_t(figures.microseconds / kMicrosecondsPerMillisecond));
    }
    return 0;
}

void netProfResetSource(NetSource source) {
    profile.sources[raw(source)] = {};
    // The detail goes with the total, or the report would list files that the total no longer
    // covers.
    std::erase_if(profile.detail, [&](const auto& entry) { return entry.first.first == source; });
}

bool netProfReport() {
    // With profiling off nothing is written and the result is still true; false means that the
    // report could not be written.
    if (!profile.on) return true;
    std::string text = "Source\tFile or address\tBytes\tMilliseconds\tBytes per second\tTransfers\r\n";
    for (size_t source = 0; source < kSourceNames.size(); ++source)
        text += reportLine(netSourceName(NetSource(source)), "(all)", profile.sources[source]);
    // The map's order puts these lines by source, then by name.
    for (const auto& [key, figures] : profile.detail)
        text += reportLine(netSourceName(key.first), key.second, figures);
    return !failed(fsWriteFile(inDataFolder(kReportFile), asBytes(text)));
}

}  // namespace loom
