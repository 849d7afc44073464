#pragma once

// Pipes named like files the program reads, with a writer standing by at their other end. A program that
// opens one waits in the opening until a writer comes; the writer comes, so that such an opening ends, and
// tells that it came.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace loom::test {

class PipeWriter {
public:
    /// Makes a pipe at each of `paths`, taking the place of what is there, and writes `text` into each for
    /// every opening of it until the writer is stopped.
    PipeWriter(std::vector<std::string> paths, std::string text);
    ~PipeWriter();
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

    /// Whether every pipe was made.
    bool made() const { return made_; }
    /// Ends the writer; whether anyone opened one of the pipes for reading meanwhile.
    bool stop();

private:
    std::vector<std::string> paths_;
    std::string text_;
    bool made_ = true;
    std::atomic<bool> stopping_ = false;
    std::atomic<bool> opened_ = false;
    std::thread writer_;
};

}  // namespace loom::test
