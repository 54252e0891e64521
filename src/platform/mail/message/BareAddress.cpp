/*
 * Splits the decoded text into words at blanks, finds the address word from the back, and joins
 * the words before it into the name. The words are views into the caller's text; the result holds
 * its own strings.
 */
#include "platform/mail/message/BareAddress.h"

#include <string>
#include <vector>

namespace platform::mail {

namespace {

std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t from = 0;
    while ((from = text.find_first_not_of(" \t\r\n", from)) != std::string_view::npos) {
        // The last word has no blank after it; min turns npos into the text's end.
        const size_t end = std::min(text.find_first_of(" \t\r\n", from), text.size());
        words.push_back(text.substr(from, end - from));
        from = end;
    }
    return words;
}

std::string_view Unquoted(std::string_view word)
{
    // Marks are stripped from the ends only, so one inside a word stays.
    while (!word.empty() && (word.front() == '<' || word.front() == '"'))
        word.remove_prefix(1);
    while (!word.empty() && (word.back() == '>' || word.back() == '"' || word.back() == ',' || word.back() == ';'))
        word.remove_suffix(1);
    return word;
}

std::string NameOf(const std::vector<std::string_view>& words, size_t count)
{
    std::string name;
    for (size_t j = 0; j < count; ++j)
        name += (j ? " " : "") + std::string(Unquoted(words[j]));
    return name;
}

} // namespace

std::optional<MailAddress> BareAddress(std::string_view decoded)
{
    const std::vector<std::string_view> words = Words(decoded);
    // "MAILER DAEMON <>": the null address of a bounce still has its sender's name.
    if (words.size() > 1 && words.back() == "<>")
        return MailAddress{NameOf(words, words.size() - 1), ""};
    for (size_t i = words.size(); i-- > 0;) {
        if (words[i].find('@') == std::string_view::npos)
            continue;
        MailAddress who;
        who.address = Unquoted(words[i]);
        who.name = NameOf(words, i);
        return who;
    }
    return std::nullopt;
}

} // namespace platform::mail
