#pragma once

// The datum of the calculation language. It owns what it holds and is cheap to copy: texts share their
// characters, and lists, points and rectangles are shared by reference, as scripts expect.

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/symbols.h"
#include "lang/values/variable_ref.h"

namespace loom {

/// The numbers are stored in courses and state files.
enum class ValueType : uint8_t {
    Text = 0,
    Integer = 1,
    Real = 2,
    Reference = 3,
    Symbol = 4,
    Rect = 5,
    Point = 6,
    LinearList = 7,
    PropertyList = 8,
    EventList = 9,  ///< A property list that describes a plug-in's event; it behaves as any other.

    // What a conversion or a table may ask for; no value has these types.
    Number = 16,   ///< An integer or a real, whichever fits.
    Logical = 17,  ///< Held as an integer.
    Any = 18,
};

constexpr bool isObjectType(ValueType type) {
    return type >= ValueType::Rect && type <= ValueType::EventList;
}
constexpr bool isPropertyListType(ValueType type) {
    return type == ValueType::PropertyList || type == ValueType::EventList;
}

/// The longest text that the language builds.
inline constexpr size_t kMaxScriptText = 30000;
/// The longest text that a script reads from a URL.
inline constexpr size_t kMaxUrlText = 32000;

class ComplexObject;

/// The part of a value that its copies share.
class SharedPayload {
protected:
    SharedPayload() = default;
    SharedPayload(const SharedPayload&) = delete;
    SharedPayload& operator=(const SharedPayload&) = delete;
    ~SharedPayload() = default;

    /// How many values share it.
    size_t references() const { return references_; }

private:
    friend class Value;
    size_t references_ = 0;
};

class Value {
public:
    /// The cleared value. It reads as the empty text, but a variable that holds it reads as 0.
    Value() = default;

    Value(int32_t integer) : type_(ValueType::Integer), bits_(uint32_t(integer)) {}
    Value(double real) : type_(ValueType::Real), bits_(std::bit_cast<uint64_t>(real)) {}
    Value(SymbolId symbol) : type_(ValueType::Symbol), bits_(raw(symbol)) {}
    /// A text ends at its first NUL.
    Value(std::string text);
    Value(std::string_view text) : Value(std::string(text)) {}
    Value(const char* text) : Value(std::string(text)) {}
    /// Scripts see an icon as an integer.
    explicit Value(IconId icon) : Value(int32_t(icon.bits())) {}
    explicit Value(VariableRef variable);
    /// A further reference to the object.
    explicit Value(ComplexObject& object);

    Value(const Value& other) : type_(other.type_), length_(other.length_), bits_(other.bits_) {
        if (sharesPayload()) ++payload()->references_;
    }
    Value(Value&& other) noexcept
        : type_(std::exchange(other.type_, ValueType::Text)),
          length_(std::exchange(other.length_, 0)),
          bits_(std::exchange(other.bits_, 0)) {}
    Value& operator=(Value other) noexcept {
        std::swap(type_, other.type_);
        std::swap(length_, other.length_);
        std::swap(bits_, other.bits_);
        return *this;
    }
    ~Value() {
        if (sharesPayload() && --payload()->references_ == 0) destroy(type_, payload());
    }

    ValueType type() const { return type_; }
    bool isText() const { return type_ == ValueType::Text; }
    bool isInteger() const { return type_ == ValueType::Integer; }
    bool isReal() const { return type_ == ValueType::Real; }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isSymbol() const { return type_ == ValueType::Symbol; }
    bool isReference() const { return type_ == ValueType::Reference; }
    /// A rectangle, a point or a list of any kind.
    bool isObject() const { return isObjectType(type_); }
    bool isLinearList() const { return type_ == ValueType::LinearList; }
    bool isPropertyList() const { return isPropertyListType(type_); }

    bool isCleared() const { return isText() && bits_ == 0; }
    /// Cleared, or a text without characters.
    bool isEmpty() const { return isText() && text().empty(); }

    // What the value holds, and zero, nothing or null when it is of another type. To convert, see
    // conversion.h.
    int32_t integer() const { return isInteger() ? int32_t(bits_) : 0; }
    double real() const { return isReal() ? std::bit_cast<double>(bits_) : 0; }
    SymbolId symbol() const { return SymbolId(isSymbol() ? uint32_t(bits_) : 0); }
    VariableRef reference() const {
        if (!isReference()) return {};
        return {VariableId(uint16_t(bits_)), uint16_t(bits_ >> 16) != 0, uint16_t(bits_ >> 32)};
    }
    /// Valid until this value changes or ends.
    std::string_view text() const;
    ComplexObject* object() const;

    /// The same number or symbol, or a copy of the same text: the same datum, not only an equal one.
    bool isSameAs(const Value& other) const {
        return type_ == other.type_ && length_ == other.length_ && bits_ == other.bits_;
    }

    /// Adds to a text; its copies keep the old one. Takes constant time on average.
    void appendText(std::string_view more);

private:
    friend class ComplexObject;

    bool sharesPayload() const {
        return (type_ == ValueType::Text || type_ >= ValueType::Rect) && bits_ != 0;
    }
    SharedPayload* payload() const { return std::bit_cast<SharedPayload*>(bits_); }
    Value(ValueType type, SharedPayload* payload);
    static void destroy(ValueType type, SharedPayload* payload);

    ValueType type_ = ValueType::Text;
    uint32_t length_ = 0;  ///< Of a text: how many of the shared characters are its own.
    uint64_t bits_ = 0;
};

/// The characters of texts that were made one from the other by appending. Each text is a start of them;
/// the characters that one holds never change, so that another can append to the same block while there
/// is room.
class SharedText : public SharedPayload {
public:
    explicit SharedText(std::string characters);
    ~SharedText();

    const char* data() const { return characters_.data(); }

private:
    friend class Value;
    /// Appends to the text of `length` characters without moving the block, if the text is the longest of
    /// those that share it; false when it cannot.
    bool extend(size_t length, std::string_view more);
    std::string characters_;
};

inline std::string_view Value::text() const {
    if (!isText() || isCleared()) return {};
    return {static_cast<const SharedText*>(payload())->data(), length_};
}

}  // namespace loom
