#include "core/text/locale.h"

#include "core/text/string_table.h"
#include "core/text/strings.h"

namespace loom {
namespace {

constexpr int kLanguageSettingText = 7;
constexpr char kEnglish = 'E';
constexpr char kJapanese = 'J';
constexpr char kDoubleByteMark = '2';

char languageLetter = kEnglish;

}  // namespace

void localeInit() { localeInit(strLoadText(kLanguageSettingText)); }

void localeInit(std::string_view setting) {
    languageLetter = setting.empty() ? kEnglish : setting.front();
    setDoubleByteMode(setting.size() > 1 && setting[1] == kDoubleByteMark);
}

char localeLanguageLetter() { return languageLetter; }

bool localeIsJapanese() { return languageLetter == kJapanese; }

int strSystemFontCharset() { return isDoubleByteMode() ? kShiftJisCharset : kAnsiCharset; }

bool strIsShiftJisFont() { return strSystemFontCharset() == kShiftJisCharset; }

bool strIsDbcsCodePage() { return isDoubleByteMode(); }

bool strWidthTranslationActive() { return localeIsJapanese() || strIsShiftJisFont(); }

}  // namespace loom
