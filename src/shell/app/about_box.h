#pragma once

namespace loom {

enum class AboutMode {
    About,   ///< With the credits, which begin to scroll after a while.
    Splash,  ///< Closes by itself after six seconds.
};

/// Modal. Any key or click closes it.
void aboutShow(AboutMode mode);

}  // namespace loom
