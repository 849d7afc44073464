#pragma once

// Two pieces of text that an icon keeps outside its properties, in one record for every 256 icons: the
// words of its displayed text, for searching, and the keywords that the author gave it.

#include <functional>
#include <string>
#include <vector>

#include "core/ids.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

enum class IconAux : uint8_t { WordList, Keywords };

/// The record from which the icon's entry is read; the null id while there is none. The word list of a
/// linked icon is that of its library icon.
RecordId wordListRecordOf(IconId icon, IconAux kind);

/// Padded to an even length; empty when the icon has none or it cannot be read.
Bytes iconAuxGet(IconId icon, IconAux kind);
/// The same where it lies, for reading many icons' entries one after another. Valid until a record is next
/// loaded, stored or dropped.
ByteView iconAuxView(IconId icon, IconAux kind);
size_t iconAuxSize(IconId icon, IconAux kind);

/// No data clears the entry. A failure changes nothing.
Error iconAuxPut(IconId icon, IconAux kind, ByteView data);

/// Leaves `to` as it is when `from` has no entry.
Error iconAuxCopy(IconId from, IconId to, IconAux kind);

/// Leaves the word list of a linked icon alone.
Error iconAuxDelete(IconId icon, IconAux kind);

/// Keywords of the other platform come translated when a character map asks for that.
std::vector<std::string> iconGetKeywords(IconId icon);
/// Calls `each` with each keyword in order, where it lies (valid as `iconAuxView`). False, having called
/// nothing, when they must be translated first: then only `iconGetKeywords` has them.
bool iconReadKeywords(IconId icon, const std::function<void(std::string_view)>& each);
/// Empty keywords are left out.
Error iconSetKeywords(IconId icon, const std::vector<std::string>& keywords);

}  // namespace loom
