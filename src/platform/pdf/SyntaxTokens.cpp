#include "platform/pdf/SyntaxTokens.h"

#include <array>
#include <exception>

#include <qpdf/QPDFTokenizer.hh>

#include "platform/pdf/NotSound.h"

namespace platform::pdf {

namespace {

bool IsDelimiter(char c)
{
    switch (c) {
    case '(':
    case ')':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '%': return true;
    default: return false;
    }
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c)
{
    return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The value qpdf's own tokenizer gives the token written `raw`: escapes, odd hex digits and #
// codes are decoded exactly as qpdf decodes them. A token it finds fault with is not sound.
std::string QpdfValue(std::string_view raw, QPDFTokenizer::token_type_e type)
{
    try {
        QPDFTokenizer tokenizer;
        QPDFTokenizer::Token token;
        bool unread = false;
        char ch = 0;
        bool got = false;
        for (std::size_t at = 0; at < raw.size() && !got; ++at) {
            tokenizer.presentCharacter(raw[at]);
            got = tokenizer.getToken(token, unread, ch);
            if (got && (at + 1 != raw.size() || unread))
                throw NotSound{};
        }
        if (!got) {
            tokenizer.presentEOF();
            if (!tokenizer.getToken(token, unread, ch))
                throw NotSound{};
        }
        if (token.getType() != type || !token.getErrorMessage().empty())
            throw NotSound{};
        return token.getValue();
    } catch (const std::exception&) {
        throw NotSound{};
    }
}

} // namespace

bool IsPdfSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
}

bool IsPlainNumber(const Token& token)
{
    return token.kind == TokenKind::Integer && token.raw[0] != '+' && token.raw[0] != '-' && token.raw.size() <= 9;
}

// A comment counts as space, as qpdf's parse skips it: it runs to the end of its line.
void SyntaxTokens::SkipSpace()
{
    while (at_ < bytes_.size()) {
        if (IsPdfSpace(bytes_[at_])) {
            ++at_;
        } else if (bytes_[at_] == '%') {
            const std::size_t end = bytes_.find_first_of("\r\n", at_);
            if (end == std::string_view::npos && !complete_)
                throw NeedMoreBytes{};
            at_ = end == std::string_view::npos ? bytes_.size() : end;
        } else {
            break;
        }
    }
}

std::size_t SyntaxTokens::EndOfRegular(std::size_t from) const
{
    std::size_t end = from;
    while (end < bytes_.size() && !IsPdfSpace(bytes_[end]) && !IsDelimiter(bytes_[end])) {
        if (static_cast<unsigned char>(bytes_[end]) < 0x21)
            throw NotSound{};
        ++end;
    }
    if (end == bytes_.size() && !complete_)
        throw NeedMoreBytes{};
    return end;
}

Token SyntaxTokens::Number(std::size_t end)
{
    const std::string_view raw = bytes_.substr(at_, end - at_);
    std::size_t at = raw[0] == '+' || raw[0] == '-' ? 1 : 0;
    int digits = 0;
    int points = 0;
    std::int64_t value = 0;
    for (; at < raw.size(); ++at) {
        if (IsDigit(raw[at])) {
            ++digits;
            if (points == 0 && digits <= 18)
                value = value * 10 + (raw[at] - '0');
        } else if (raw[at] == '.') {
            ++points;
        } else {
            throw NotSound{};
        }
    }
    if (digits == 0 || points > 1 || (points == 0 && digits > 18))
        throw NotSound{};
    at_ = end;
    if (points == 1)
        return Token{TokenKind::Real, raw, 0};
    return Token{TokenKind::Integer, raw, raw[0] == '-' ? -value : value};
}

Token SyntaxTokens::Literal()
{
    const std::size_t start = at_;
    int depth = 0;
    for (std::size_t at = at_; at < bytes_.size(); ++at) {
        const char c = bytes_[at];
        if (c == '\\') {
            ++at;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            at_ = at + 1;
            return Token{TokenKind::String, bytes_.substr(start, at_ - start), 0};
        }
    }
    if (!complete_)
        throw NeedMoreBytes{};
    throw NotSound{};
}

Token SyntaxTokens::Hex()
{
    const std::size_t start = at_;
    for (std::size_t at = at_ + 1; at < bytes_.size(); ++at) {
        const char c = bytes_[at];
        if (c == '>') {
            at_ = at + 1;
            return Token{TokenKind::String, bytes_.substr(start, at_ - start), 0};
        }
        if (!IsHexDigit(c) && !IsPdfSpace(c))
            throw NotSound{};
    }
    if (!complete_)
        throw NeedMoreBytes{};
    throw NotSound{};
}

Token SyntaxTokens::Next()
{
    SkipSpace();
    if (at_ == bytes_.size()) {
        if (!complete_)
            throw NeedMoreBytes{};
        return Token{};
    }
    const char c = bytes_[at_];
    const auto single = [&](TokenKind kind, std::size_t length) {
        const Token token{kind, bytes_.substr(at_, length), 0};
        at_ += length;
        return token;
    };
    const auto second = [&] {
        if (at_ + 1 == bytes_.size()) {
            if (!complete_)
                throw NeedMoreBytes{};
            throw NotSound{};
        }
        return bytes_[at_ + 1];
    };
    switch (c) {
    case '[': return single(TokenKind::ArrayOpen, 1);
    case ']': return single(TokenKind::ArrayClose, 1);
    case '<': return second() == '<' ? single(TokenKind::DictionaryOpen, 2) : Hex();
    case '>':
        if (second() != '>')
            throw NotSound{};
        return single(TokenKind::DictionaryClose, 2);
    case '(': return Literal();
    case '/': {
        const std::size_t end = EndOfRegular(at_ + 1);
        if (end == at_ + 1)
            throw NotSound{};
        return single(TokenKind::Name, end - at_);
    }
    default: break;
    }
    if (IsDigit(c) || c == '+' || c == '-' || c == '.')
        return Number(EndOfRegular(at_));
    if (!IsLetter(c))
        throw NotSound{};
    const std::size_t end = EndOfRegular(at_);
    for (std::size_t at = at_; at < end; ++at)
        if (!IsLetter(bytes_[at]))
            throw NotSound{};
    return single(TokenKind::Word, end - at_);
}

std::string StringValue(const Token& token)
{
    const std::string_view raw = token.raw;
    const std::string_view inner = raw.substr(1, raw.size() - 2);
    if (raw[0] == '(') {
        if (inner.find_first_of("\\\r") == std::string_view::npos)
            return std::string(inner);
        return QpdfValue(raw, QPDFTokenizer::tt_string);
    }
    if (inner.size() % 2 != 0 || inner.find_first_of(" \n\r\t\f") != std::string_view::npos)
        return QpdfValue(raw, QPDFTokenizer::tt_string);
    std::string bytes(inner.size() / 2, '\0');
    for (std::size_t at = 0; at < bytes.size(); ++at)
        bytes[at] = static_cast<char>(HexValue(inner[2 * at]) * 16 + HexValue(inner[2 * at + 1]));
    return bytes;
}

std::string NameValue(const Token& token)
{
    for (const char c : token.raw)
        if (c == '#' || static_cast<unsigned char>(c) > 0x7e)
            return QpdfValue(token.raw, QPDFTokenizer::tt_name);
    return std::string(token.raw);
}

namespace {

enum class ByteClass : unsigned char { Other, Digit, Special };

constexpr std::array<ByteClass, 256> ByteClasses = [] {
    std::array<ByteClass, 256> classes{};
    for (char c = '0'; c <= '9'; ++c)
        classes[static_cast<unsigned char>(c)] = ByteClass::Digit;
    for (const char c : std::string_view("()/%<>[]"))
        classes[static_cast<unsigned char>(c)] = ByteClass::Special;
    return classes;
}();

// The bytes that end a name: space and delimiters.
constexpr std::array<bool, 256> EndsName = [] {
    std::array<bool, 256> ends{};
    for (const char c : std::string_view(" \n\r\t\f()<>[]{}/%"))
        ends[static_cast<unsigned char>(c)] = true;
    return ends;
}();

} // namespace

bool MayStopObjectStreamParse(std::string_view bytes)
{
    constexpr int LongestNumber = 9;
    constexpr int DeepestNesting = 100;
    int depth = 0;
    int digits = 0;
    const std::size_t size = bytes.size();
    for (std::size_t at = 0; at < size; ++at) {
        const char c = bytes[at];
        const ByteClass type = ByteClasses[static_cast<unsigned char>(c)];
        if (type == ByteClass::Other) {
            digits = 0;
            continue;
        }
        if (type == ByteClass::Digit) {
            if (++digits > LongestNumber)
                return true;
            continue;
        }
        digits = 0;
        const char next = at + 1 < size ? bytes[at + 1] : '\0';
        switch (c) {
        case '(':
            for (int inner = 1; inner > 0 && ++at < size;)
                if (bytes[at] == '\\')
                    ++at;
                else if (bytes[at] == '(')
                    ++inner;
                else if (bytes[at] == ')')
                    --inner;
            break;
        case '/':
            while (at + 1 < size && !EndsName[static_cast<unsigned char>(bytes[at + 1])])
                ++at;
            break;
        case '%':
            while (at + 1 < size && bytes[at + 1] != '\n' && bytes[at + 1] != '\r')
                ++at;
            break;
        case '<':
            if (next == '<') {
                ++at;
                if (++depth > DeepestNesting)
                    return true;
            } else {
                while (at < size && bytes[at] != '>')
                    ++at;
            }
            break;
        case '[':
            if (++depth > DeepestNesting)
                return true;
            break;
        case '>':
        case ']':
            if (c == '>' && next == '>')
                ++at;
            depth = depth > 0 ? depth - 1 : 0;
            break;
        default: break;
        }
    }
    return false;
}

} // namespace platform::pdf
