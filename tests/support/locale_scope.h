#pragma once

#include "core/settings/intl.h"
#include "core/text/locale.h"

namespace loom {

/// Runs the program in its Japanese, double-byte form while it lives.
class JapaneseLocale {
public:
    JapaneseLocale() { apply("J2"); }
    JapaneseLocale(const JapaneseLocale&) = delete;
    JapaneseLocale& operator=(const JapaneseLocale&) = delete;
    ~JapaneseLocale() { apply("E"); }

private:
    static void apply(std::string_view setting) {
        localeInit(setting);
        intlInit();
    }
};

}  // namespace loom
