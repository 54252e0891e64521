// The tokens of PDF object syntax in a span of bytes, read strictly: only the forms whose meaning
// is beyond doubt are given, with the values qpdf's tokenizer gives them; anything else (braces, stray delimiters, numbers of other forms, bad escapes) throws NotSound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::pdf {

enum class TokenKind { End, Integer, Real, Name, String, ArrayOpen, ArrayClose, DictionaryOpen, DictionaryClose, Word };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view raw; // as written: a name with its slash, a string with its delimiters
    std::int64_t integer = 0;
};

class SyntaxTokens {
public:
    // Reads `bytes` from `at`. Where `complete`, the end of the bytes is the end of the input;
    // otherwise a token that reaches it throws NeedMoreBytes.
    SyntaxTokens(std::string_view bytes, std::size_t at, bool complete) : bytes_(bytes), at_(at), complete_(complete) {}

    Token Next();
    std::size_t Position() const { return at_; }

private:
    void SkipSpace();
    std::size_t EndOfRegular(std::size_t from) const;
    Token Number(std::size_t end);
    Token Literal();
    Token Hex();

    std::string_view bytes_;
    std::size_t at_;
    bool complete_;
};

bool IsPdfSpace(char c);

// An integer as object numbers and offsets are written: digits alone, few enough for qpdf's int.
bool IsPlainNumber(const Token& token);

// The bytes a string token stands for, and the name a name token stands for (with its slash).
std::string StringValue(const Token& token);
std::string NameValue(const Token& token);

// Whether qpdf's parse of every object of an object stream whose objects lie in `bytes` may stop
// before its end: integers too long for its conversions, or nesting too deep.
bool MayStopObjectStreamParse(std::string_view bytes);

} // namespace platform::pdf
