#pragma once

// The text that an importer module builds through the host's text operations: one text object at a time,
// made in the target icon's file, with the temporary styles and packed pieces that the module asked for.

#include <map>

#include "media/import/importer_modules.h"
#include "platform/base/bytes.h"
#include "text/object/text_object.h"
#include "text/styles/text_style.h"

namespace loom {

/// An imported text's frame lies inside its text rectangle by this much, on the left and on the right.
inline constexpr int kImportedFrameInset = 5;

/// Gives the text its rectangle, and the frame that goes with it.
void textImportSetRect(TextObject& text, const Rect& rect);

class ModuleText {
public:
    /// Every operation but opening and importing a file answers 0 while no text is open; unknown ones 1.
    intptr_t operate(const TextSinkCall& call);
    /// Closes the text and frees what was handed out. Closing or opening a text alone keeps what was.
    void reset();

    TextObject* text() { return text_.get(); }

private:
    intptr_t open(IconId target);
    // Addresses are the module's, as it gave them.
    intptr_t insert(intptr_t count, intptr_t characters);
    intptr_t setFont(intptr_t font);
    intptr_t measure(intptr_t record);
    intptr_t makeTemporaryStyle(intptr_t paragraph, intptr_t number);
    intptr_t setRect(intptr_t rect);
    intptr_t pack(intptr_t record, bool bracesAreExpressions);
    intptr_t pageEnd(intptr_t position, intptr_t end);

    OwnedText text_;
    std::map<int16_t, TextStyle> styles_;
    int16_t lastStyle_ = 0;
    std::vector<Bytes> packed_;  ///< Handed to the module, which may read them until it returns.
};

}  // namespace loom
