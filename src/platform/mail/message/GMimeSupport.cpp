/*
 * Moves mail between byte strings and GMime objects by way of memory streams. GObjectPtr drops the
 * references created here, while results are copied into strings before their stream goes. A
 * failed write gives an empty string, the same as empty content.
 */
#include "platform/mail/message/GMimeSupport.h"

#include <mutex>

namespace platform::mail {

namespace {

std::string TakeBytes(GMimeStream* stream)
{
    GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream));
    // The array belongs to the stream, so its bytes are copied out.
    return array ? std::string(reinterpret_cast<const char*>(array->data), array->len) : std::string();
}

} // namespace

void EnsureGMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

std::string WriteToString(GMimeObject* object)
{
    GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new());
    if (g_mime_object_write_to_stream(object, nullptr, stream.get()) < 0)
        return {};
    return TakeBytes(stream.get());
}

std::string DecodedContent(GMimePart* part)
{
    // Borrowed from the part, so it isn't put in a GObjectPtr.
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (!content)
        return {};
    GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new());
    if (g_mime_data_wrapper_write_to_stream(content, stream.get()) < 0)
        return {};
    return TakeBytes(stream.get());
}

GObjectPtr<GMimeMessage> ParseGMimeMessage(std::string_view bytes)
{
    EnsureGMime();
    GObjectPtr<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    // The new message reference passes to the caller; it is null when nothing could be
    // constructed.
    return GObjectPtr<GMimeMessage>(g_mime_parser_construct_message(parser.get(), nullptr));
}

} // namespace platform::mail
