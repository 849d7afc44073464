#pragma once

// The network profiler: how many bytes came from where, and how long they took. Every read of a file and
// every transfer of a download counts toward the figures of its source. With the switch file "NETPROF.on" in
// the user's data folder, the profile of each file and address is kept too, and written as "NETPROF.txt"
// beside it.

#include <cstdint>
#include <string>
#include <string_view>

namespace loom {

/// The numbers are those of scripts.
enum class NetSource : uint8_t { Piece = 0, External = 1, PlugIn = 2 };
inline constexpr int kNetSourceCount = 3;
/// How scripts and the report name the source: "piece", "external" or "plugin".
std::string_view netSourceName(NetSource source);
enum class NetFigure : uint8_t { Bandwidth = 0, TotalBytes = 1, ElapsedTime = 2 };

/// Looks for the switch file, and forgets every figure.
void netProfStartup();
void netProfReset();
bool netProfIsOn();

/// A read of `bytes` from the file at `path`, in the program's form; the file's kind tells its source.
void netProfFileRead(std::string_view path, int64_t bytes, uint64_t microseconds);

/// One transfer of a download, from its start to the end of the scope. The address is kept, and reported,
/// without its password.
class NetProfTransfer {
public:
    NetProfTransfer(NetSource source, std::string address);
    NetProfTransfer(const NetProfTransfer&) = delete;
    NetProfTransfer& operator=(const NetProfTransfer&) = delete;
    ~NetProfTransfer();

    void progress(int64_t bytes);

private:
    NetSource source_;
    std::string address_;
    uint64_t lastTime_;
};

/// Bandwidth in bytes a second, total bytes, or elapsed milliseconds, saturated to 32 bits.
int32_t netProfQuery(NetSource source, NetFigure figure);
void netProfResetSource(NetSource source);

/// Writes the report while the switch is on. False when it could not be written.
bool netProfReport();

}  // namespace loom
