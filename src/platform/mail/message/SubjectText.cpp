/*
 * Reads the subject from the raw header value instead of GMime's own subject. The value is
 * unfolded first and decoded after that.
 */
#include "platform/mail/message/SubjectText.h"

#include "platform/text/AsciiCase.h"

namespace platform::mail {

namespace {

// GMime's own subject is trimmed at both ends; readers keep the blanks the sender left at the end.
std::string Unfolded(std::string_view raw)
{
    std::string text;
    text.reserve(raw.size());
    // Only the line break goes; the blank that starts the next line stays and parts the words.
    for (char c : raw)
        if (c != '\r' && c != '\n')
            text += c;
    // For a value of blanks alone the search gives npos, and everything is erased.
    text.erase(0, text.find_first_not_of(" \t"));
    return text;
}

} // namespace

std::string SubjectText(GMimeMessage* message)
{
    GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(message));
    const char* raw = nullptr;
    // Runs from the end and stops at the first match, which is the last field.
    for (int i = headers ? g_mime_header_list_get_count(headers) : 0; i-- > 0 && !raw;) {
        GMimeHeader* header = g_mime_header_list_get_header_at(headers, i);
        const char* name = g_mime_header_get_name(header);
        if (name && platform::text::EqualsIgnoreAsciiCase(name, "Subject"))
            raw = g_mime_header_get_raw_value(header);
    }
    if (!raw)
        return {};
    char* decoded = g_mime_utils_header_decode_text(nullptr, Unfolded(raw).c_str());
    std::string subject = decoded ? decoded : "";
    g_free(decoded);
    return subject;
}

} // namespace platform::mail
