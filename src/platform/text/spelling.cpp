#include "platform/text/spelling.h"

#include <hunspell/hunspell.hxx>

#include <filesystem>

#include "platform/system/paths.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

enum class DictionaryEncoding : uint8_t { Utf8, Latin1, Ascii };

DictionaryEncoding encodingOf(const std::string& name) {
    if (name == "UTF-8" || name == "utf-8") return DictionaryEncoding::Utf8;
    if (name == "ISO8859-1" || name == "ISO-8859-1") return DictionaryEncoding::Latin1;
    return DictionaryEncoding::Ascii;
}

/// Nothing when the word has a character that the encoding lacks.
std::optional<std::string> toDictionary(std::string_view word, DictionaryEncoding encoding) {
    std::string out;
    for (const char c : word) {
        const char32_t character = toUnicode(c);
        if (character < 0x80) {
            out += char(character);
        } else if (encoding == DictionaryEncoding::Utf8) {
            out += toUtf8(std::string_view(&c, 1));
        } else if (encoding == DictionaryEncoding::Latin1 && character >= 0xA0 && character <= 0xFF) {
            out += char(character);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::optional<std::string> fromDictionary(const std::string& word, DictionaryEncoding encoding) {
    if (encoding == DictionaryEncoding::Utf8) return fromUtf8Exact(word);
    std::string out;
    for (const char c : word) {
        const std::optional<char> byte = fromUnicode(char32_t(uint8_t(c)));
        if (!byte) return std::nullopt;
        out += *byte;
    }
    return out;
}

}  // namespace

struct SpellingDictionary::Engine {
    Hunspell hunspell;
    DictionaryEncoding encoding;

    Engine(const std::string& aff, const std::string& dic)
        : hunspell(aff.c_str(), dic.c_str()), encoding(encodingOf(hunspell.get_dict_encoding())) {}
};

Result<SpellingDictionary> SpellingDictionary::open(std::string_view folder,
                                                    const std::vector<std::string>& names) {
    const std::optional<std::string> hostFolder = pathToHost(folder);
    if (!hostFolder || names.empty()) return Error::FileNotFound;
    const auto filesOf = [&hostFolder](const std::string& name) {
        const std::filesystem::path base = std::filesystem::path(*hostFolder) / toUtf8(name);
        return std::pair(base.string() + ".aff", base.string() + ".dic");
    };
    const auto [aff, dic] = filesOf(names.front());
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(aff, ignored) || !std::filesystem::is_regular_file(dic, ignored))
        return Error::FileNotFound;
    auto engine = std::make_shared<Engine>(aff, dic);
    for (size_t more = 1; more < names.size(); ++more) {
        const std::string extra = filesOf(names[more]).second;
        if (std::filesystem::is_regular_file(extra, ignored)) engine->hunspell.add_dic(extra.c_str());
    }
    return SpellingDictionary(std::move(engine));
}

bool SpellingDictionary::canHold(std::string_view word) const {
    return toDictionary(word, engine_->encoding).has_value();
}

bool SpellingDictionary::accepts(std::string_view word) const {
    const std::optional<std::string> text = toDictionary(word, engine_->encoding);
    return text && engine_->hunspell.spell(*text);
}

std::vector<std::string> SpellingDictionary::suggestions(std::string_view word) const {
    const std::optional<std::string> text = toDictionary(word, engine_->encoding);
    std::vector<std::string> found;
    if (!text) return found;
    for (const std::string& suggestion : engine_->hunspell.suggest(*text)) {
        if (std::optional<std::string> converted = fromDictionary(suggestion, engine_->encoding))
            found.push_back(std::move(*converted));
    }
    return found;
}

void SpellingDictionary::add(std::string_view word) {
    if (const std::optional<std::string> text = toDictionary(word, engine_->encoding))
        engine_->hunspell.add(*text);
}

}  // namespace loom
