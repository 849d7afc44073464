#pragma once

#include <string>

#include "text/object/text_object.h"

namespace loom {

/// The selection as an RTF document; empty when nothing is selected.
std::string textObjToRtf(TextObject& object);

}  // namespace loom
