// The reversible alias for the characters of a host name that a path cannot hold.

#include <QString>
#include <charconv>

#include "platform/system/paths.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr std::string_view kAliasStart = "~{";
constexpr char kAliasEnd = '}';
constexpr int kHexadecimal = 16;

/// The only ASCII characters that an alias may stand for. Since "/" and "." are not among them, an alias
/// can never lead out of its folder. Line breaks get one only in a list of names, one a line.
constexpr std::string_view kReservedCharacters = "\\*?:~\r\n";
constexpr std::string_view kLineBreaks = "\r\n";

constexpr char32_t kFirstNonAscii = 0x80;
/// A byte that is not UTF-8 goes by this plus its value, a code point that no character has.
constexpr char32_t kStrayByteBase = 0xDC00;

struct HostCharacter {
    char32_t codePoint;
    size_t size;
};

HostCharacter firstCharacter(std::string_view utf8) {
    const uint8_t lead = utf8.front();
    if (lead < kFirstNonAscii) return {lead, 1};
    const std::string_view sequence = utf8.substr(0, std::countl_one(lead));
    // The blank keeps Qt from taking a character for a byte-order mark.
    const QString decoded = QString::fromStdString(' ' + std::string(sequence)).sliced(1);
    if (decoded.toStdString() != sequence) return {kStrayByteBase + lead, 1};
    return {decoded.toUcs4().front(), sequence.size()};
}

std::string aliasOf(char32_t codePoint) {
    return std::string(kAliasStart) + QString::number(codePoint, kHexadecimal).toUpper().toStdString() +
           kAliasEnd;
}

/// Whether the character at `offset` would be taken for something else in a path.
bool isReserved(std::string_view hostName, size_t offset) {
    switch (hostName[offset]) {
    case '\\':
    case '*':
    case '?': return true;
    case ':': return offset == 1;
    default: return hostName.substr(offset).starts_with(kAliasStart);
    }
}

std::optional<std::string> hostBytesOf(char32_t codePoint) {
    if (codePoint < kFirstNonAscii) {
        if (kReservedCharacters.find(char(codePoint)) == std::string_view::npos) return std::nullopt;
        return std::string(1, char(codePoint));
    }
    if (codePoint >= kStrayByteBase + kFirstNonAscii && codePoint <= kStrayByteBase + UINT8_MAX) {
        return std::string(1, char(codePoint - kStrayByteBase));
    }
    if (codePoint > QChar::LastValidCodePoint || QChar::isSurrogate(codePoint)) return std::nullopt;
    return QStringView(QChar::fromUcs4(codePoint)).toString().toStdString();
}

/// When the text begins with an alias, takes it off and gives the bytes it stands for.
std::optional<std::string> takeAlias(std::string_view& text) {
    if (!text.starts_with(kAliasStart)) return std::nullopt;
    uint32_t codePoint = 0;
    const auto [stop, problem] =
        std::from_chars(text.begin() + kAliasStart.size(), text.end(), codePoint, kHexadecimal);
    if (problem != std::errc() || stop == text.end() || *stop != kAliasEnd) return std::nullopt;
    std::optional<std::string> bytes = hostBytesOf(codePoint);
    if (bytes) text = {stop + 1, text.end()};
    return bytes;
}

/// The text with each alias replaced by the character it stands for, in UTF-8; with `hostSeparators` a
/// separator becomes the host's.
std::string withAliasesTaken(std::string_view text, bool hostSeparators) {
    std::string taken;
    while (!text.empty()) {
        if (const std::optional<std::string> bytes = takeAlias(text)) {
            taken += *bytes;
            continue;
        }
        const size_t size = charSizeAt(text);
        taken += hostSeparators && isPathSeparator(text.front()) ? "/" : toUtf8(text.substr(0, size));
        text.remove_prefix(size);
    }
    return taken;
}

/// Code-page text from UTF-8, where a character that the code page lacks goes by its alias; `asPath` also
/// gives the host's separator as the program's, and a character that a path reserves by its alias.
std::string withAliasesGiven(std::string_view utf8, bool asPath) {
    std::string name;
    for (size_t offset = 0; offset < utf8.size();) {
        const HostCharacter character = firstCharacter(utf8.substr(offset));
        const std::string_view bytes = utf8.substr(offset, character.size);
        const std::optional<std::string> converted = fromUtf8Exact(bytes);
        if (asPath && bytes == "/") {
            name += '\\';
        } else if (converted && !(asPath && isReserved(utf8, offset))) {
            name += *converted;
        } else {
            name += aliasOf(character.codePoint);
        }
        offset += character.size;
    }
    return name;
}

}  // namespace

std::string nameFromHost(std::string_view hostName) { return withAliasesGiven(hostName, true); }

std::string nameToHost(std::string_view name) { return withAliasesTaken(name, true); }

std::string nameForListing(std::string_view name) {
    std::string listed;
    for (const char c : name)
        listed += kLineBreaks.find(c) == std::string_view::npos ? std::string(1, c) : aliasOf(uint8_t(c));
    return listed;
}

std::string captionForDisplay(std::string_view caption) { return withAliasesTaken(caption, false); }

std::string nameForField(std::string_view text) {
    std::string shown;
    while (!text.empty()) {
        // Only a character that the code page lacks is shown for its alias: the alias of a character that
        // a path reserves, or of a stray byte, would read back as something else.
        std::string_view rest = text;
        const std::optional<std::string> bytes = takeAlias(rest);
        if (bytes && uint8_t(bytes->front()) >= kFirstNonAscii && !fromUtf8Exact(*bytes) &&
            firstCharacter(*bytes).codePoint < kStrayByteBase + kFirstNonAscii) {
            shown += *bytes;
            text = rest;
            continue;
        }
        const size_t size = charSizeAt(text);
        shown += toUtf8(text.substr(0, size));
        text.remove_prefix(size);
    }
    return shown;
}

std::string nameFromField(std::string_view utf8) { return withAliasesGiven(utf8, false); }

}  // namespace loom
