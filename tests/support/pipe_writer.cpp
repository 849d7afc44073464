/*
 * Keeps a thread that offers the text to each named pipe in turn until it is told to stop. The
 * constructor makes the pipes before the thread starts, and two atomic flags carry the stop
 * request in and the news of a reader out.
 */
#include "pipe_writer.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>

namespace loom::test {

PipeWriter::PipeWriter(std::vector<std::string> paths, std::string text)
    : paths_(std::move(paths)), text_(std::move(text)) {
    for (const std::string& path : paths_) {
        std::error_code ignored;
        // mkfifo refuses a path that exists, so the old entry goes first; a failed removal shows
        // up as a failed mkfifo.
        std::filesystem::remove(path, ignored);
        if (mkfifo(path.c_str(), 0600) != 0) made_ = false;
    }
    writer_ = std::thread([this] {
        // A reader that goes first makes a write fail, not end the tests.
        sigset_t broken;
        sigemptyset(&broken);
        sigaddset(&broken, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &broken, nullptr);
        while (!stopping_) {
            for (const std::string& path : paths_) {
                // Without O_NONBLOCK this would hang until a reader came, and stop() would hang in
                // its join. With it, opening a pipe that has no reader fails at once and the round
                // goes on.
                const int end = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (end < 0) continue;
                opened_ = true;
                [[maybe_unused]] const ssize_t written = ::write(end, text_.data(), text_.size());
                ::close(end);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
}

PipeWriter::~PipeWriter() { stop(); }

bool PipeWriter::stop() {
    stopping_ = true;
    // The join settles opened_ before it is returned, and the joinable test lets the destructor
    // call stop() again.
    if (writer_.joinable()) writer_.join();
    return opened_;
}

}  // namespace loom::test
