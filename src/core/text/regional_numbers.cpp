#include "core/settings/intl.h"
#include "core/text/char_width.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"

namespace loom {

std::string strRemoveThousands(std::string_view text) {
    return strRemoveChar(text, intlCharacters().thousandChar);
}

std::string strNormalizeNumber(std::string_view text) {
    const IntlCharacters& regional = intlCharacters();
    std::string number;
    for (; !text.empty(); text.remove_prefix(charSizeAt(text))) {
        if (strCharInSet(text, regional.digits) || strCharInSet(text, regional.signs)) {
            // The one sign without an ASCII form is the long dash, which is typed for a minus.
            const CharCode narrow = strNarrowChar(text, kWidthAll);
            number += narrow < 0x80 ? char(narrow) : '-';
        } else if (strCharInSet(text, regional.decimal)) {
            number += '.';
        }
    }
    return number;
}

}  // namespace loom
