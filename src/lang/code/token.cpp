/*
 * Sorts token kinds into groups, spells the fixed ones, and turns tokens into bytes and back. A
 * stored token starts with the byte of its kind. If the kind carries a value, the value follows
 * and then the kind byte again, as a closing mark; other kinds are that one byte alone.
 * `writeToken` and `readToken` must choose the same form for each kind, and both ask
 * `tokenHasText` first.
 */
#include "lang/code/token.h"

#include <algorithm>

namespace loom {
namespace {

/// The text up to the closing byte, which stays to be read. Found in one pass rather than byte by byte:
/// literals and comments make up most of the kept tokens.
std::string readTextUntil(ByteReader& in, uint8_t closing) {
    const size_t start = in.position();
    const ByteView rest = in.rest();
    const auto end = std::ranges::find(rest, closing);
    // Without a closing byte this moves to the end of the input, and the caller finds the fault
    // when it reads the closing byte.
    in.seek(start + size_t(end - rest.begin()));
    // Makes a copy, so the token does not depend on the bytes it was read from.
    return {reinterpret_cast<const char*>(rest.data()), size_t(end - rest.begin())};
}

}  // namespace

bool tokenIsString(TokenKind kind) {
    return kind == TokenKind::String || kind == TokenKind::NativeString || kind == TokenKind::ForeignString;
}

bool tokenIsSpace(TokenKind kind) {
    return kind == TokenKind::Space || kind == TokenKind::NativeSpace || kind == TokenKind::ForeignSpace;
}

// Also decides the stored form, so a change here changes how existing stored tokens are read.
bool tokenHasText(TokenKind kind) {
    return tokenIsString(kind) || tokenIsSpace(kind) || kind == TokenKind::Integer ||
           kind == TokenKind::Real || kind == TokenKind::Symbol;
}

// `Separator` is left out because its character depends on the regional settings; `exprTokenText`
// supplies it. Kinds that carry a value are empty here as well.
std::string_view tokenSpelling(TokenKind kind) {
    switch (kind) {
    case TokenKind::OpenParen: return "(";
    case TokenKind::CloseParen: return ")";
    case TokenKind::Multiply: return "*";
    case TokenKind::Divide: return "/";
    case TokenKind::Plus: return "+";
    case TokenKind::Minus: return "-";
    case TokenKind::Equal: return "=";
    case TokenKind::Greater: return ">";
    case TokenKind::Less: return "<";
    case TokenKind::LessOrEqual: return "<=";
    case TokenKind::GreaterOrEqual: return ">=";
    case TokenKind::NotEqual: return "<>";
    case TokenKind::And: return "&";
    case TokenKind::Or: return "|";
    case TokenKind::Not: return "~";
    case TokenKind::Assign: return ":=";
    case TokenKind::Concatenate: return "^";
    case TokenKind::Power: return "**";
    case TokenKind::Colon: return ":";
    case TokenKind::OpenBracket: return "[";
    case TokenKind::CloseBracket: return "]";
    case TokenKind::False: return "FALSE";
    case TokenKind::True: return "TRUE";
    case TokenKind::Test: return "Test";
    case TokenKind::On: return "ON";
    case TokenKind::Off: return "OFF";
    case TokenKind::If: return "if";
    case TokenKind::Then: return "then";
    case TokenKind::Else: return "else";
    case TokenKind::End: return "end";
    case TokenKind::Repeat: return "repeat";
    case TokenKind::While: return "while";
    case TokenKind::Exit: return "exit";
    case TokenKind::Next: return "next";
    case TokenKind::With: return "with";
    case TokenKind::To: return "to";
    case TokenKind::Down: return "down";
    case TokenKind::In: return "in";
    default: return {};
    }
}

// A `String` with the text "Hi" becomes 18, "H", "i", 18, while an `OpenParen` is the single byte
// 1. Nothing here checks the text for the kind's byte: in a `Symbol`, whose kind is 34, a double
// quote would end the text early when it is read back.
void writeToken(ByteWriter& out, const Token& token) {
    const auto kindByte = static_cast<uint8_t>(token.kind);
    out.u8(kindByte);
    if (tokenHasText(token.kind))
        out.bytes(asBytes(token.text));
    else if (token.kind == TokenKind::Variable)
        writeVariableRef(out, token.variable);
    else if (token.kind == TokenKind::Function)
        out.u16(raw(token.function));
    else if (token.kind == TokenKind::IntegerConstant)
        out.i32(token.constant);
    else
        return;
    // Only kinds that carry a value get here; the others have returned above.
    out.u8(kindByte);
}

std::optional<Token> readToken(ByteReader& in) {
    const uint8_t kindByte = in.u8();
    Token token;
    token.kind = static_cast<TokenKind>(kindByte);
    // `In` is the highest kind, so byte 56 is refused. A kind added after it has to take its place
    // here.
    if (token.kind > TokenKind::In) return std::nullopt;

    // Set in advance so that kinds without a value, which read no closing byte, pass the
    // comparison at the end.
    uint8_t closing = kindByte;
    if (tokenHasText(token.kind)) {
        token.text = readTextUntil(in, kindByte);
        closing = in.u8();
    } else if (token.kind == TokenKind::Variable) {
        // This value and the two below are read by their size, not up to a closing byte, so they
        // may contain the byte of their kind.
        token.variable = readVariableRef(in);
        closing = in.u8();
    } else if (token.kind == TokenKind::Function) {
        token.function = FunctionId(in.u16());
        closing = in.u8();
    } else if (token.kind == TokenKind::IntegerConstant) {
        token.constant = in.i32();
        closing = in.u8();
    }
    // One test for all kinds: it fails when the input ran out, and when the value did not end
    // where the closing byte stands.
    if (!in.ok() || closing != kindByte) return std::nullopt;
    return token;
}

}  // namespace loom
