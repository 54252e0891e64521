/*
 * Passes a mail through line by line, copying bodies unchanged and rewriting header fields that
 * strict readers would misread. A field is gathered with its folds and mended when the next line
 * shows that it is complete. Content-Type fields steer the walk: their boundaries tell where a
 * part's headers begin, and message/rfc822 tells that another header block follows. Header blocks
 * that lack their closing blank line are given one, unless a boundary comes next.
 */
#include "platform/mail/message/HeaderMending.h"

#include <algorithm>
#include <vector>

#include "platform/mail/message/DateZone.h"
#include "platform/mail/message/EncodedWords.h"
#include "platform/mail/message/GMimeSupport.h"
#include "platform/text/AsciiCase.h"

namespace platform::mail {

namespace {

using platform::text::EqualsIgnoreAsciiCase;

std::string_view WithoutLineEnd(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

bool IsBlankLine(std::string_view line)
{
    return WithoutLineEnd(line).empty();
}

bool IsContinuation(std::string_view line)
{
    return !line.empty() && (line[0] == ' ' || line[0] == '\t');
}

// "Name:" with a name of printable characters other than the colon, as readers take a header.
size_t FieldNameLength(std::string_view line)
{
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return std::string_view::npos;
    // "Subject : x" is accepted, but the colon's own position is returned, so callers trim the
    // name themselves.
    size_t nameEnd = colon; // the obsolete syntax allows blanks before the colon
    while (nameEnd > 0 && (line[nameEnd - 1] == ' ' || line[nameEnd - 1] == '\t'))
        --nameEnd;
    if (nameEnd == 0)
        return std::string_view::npos;
    // The two bounds refuse blanks, control characters and non-ASCII bytes, whether char is signed
    // or not.
    for (size_t i = 0; i < nameEnd; ++i)
        if (line[i] <= ' ' || line[i] > '~')
            return std::string_view::npos;
    return colon;
}

// RFC 2045 reads a Content-Type that names no subtype ("text") as text/plain, as it reads any
// it cannot parse; its parameters still count.
std::string WithSubtype(std::string_view field, size_t colon)
{
    const std::string_view value = WithoutLineEnd(field.substr(colon + 1));
    // In "Content-Type: text; charset=utf-8" the value's ";" is at 5, so " text" is replaced and
    // the rest kept. The tail is taken from the field, not the value, which keeps the line end.
    const size_t parameters = std::min(value.find(';'), value.size());
    if (value.substr(0, parameters).find('/') != std::string_view::npos)
        return std::string(field);
    return std::string(field.substr(0, colon + 1)) + " text/plain" + std::string(field.substr(colon + 1 + parameters));
}

// A two-state machine: HeaderLine and BodyLine each take one line and return whether the next one
// belongs to a header block. Used for a single run, as the result is moved out.
class Mender {
public:
    explicit Mender(std::string_view bytes) : bytes_(bytes) { out_.reserve(bytes.size() + 64); }

    std::string Run()
    {
        bool inHeaders = true;
        size_t from = 0;
        while (from < bytes_.size()) {
            const size_t newline = bytes_.find('\n', from);
            // The line keeps its newline, so that LF and CR LF ends are copied as they came; the
            // last line may have none.
            const size_t end = newline == std::string_view::npos ? bytes_.size() : newline + 1;
            const std::string_view line = bytes_.substr(from, end - from);
            from = end;
            inHeaders = inHeaders ? HeaderLine(line) : BodyLine(line);
        }
        // Input that stops inside the headers leaves a field still held back.
        EndField();
        return std::move(out_);
    }

private:
    // Whether the next line is still a header line.
    bool HeaderLine(std::string_view line)
    {
        // A fold needs an open field; a blank-led line at the start of a block falls through to
        // the checks below.
        if (IsContinuation(line) && !field_.empty()) {
            field_ += line;
            return true;
        }
        // Comes before the other checks, since the finished field may be the Content-Type that
        // adds a boundary or announces an inner message.
        EndField();
        if (IsBlankLine(line)) {
            out_ += line;
            return EndBlock();
        }
        // The mbox "From " line has no field name and is taken only as the first line of a block.
        if (FieldNameLength(line) != std::string_view::npos || (!seenField_ && line.starts_with("From "))) {
            field_ = line;
            seenField_ = true;
            return true;
        }
        if (!seenField_) {    // no header at all: there is nothing to mend
            if (out_.empty()) // a mail of body alone gets the empty header block it lacks
                out_ += line.ends_with("\r\n") ? "\r\n" : "\n";
            // The line may itself be a boundary, as in a part without headers, so BodyLine has to
            // see it.
            EndBlock();
            return BodyLine(line);
        }
        // A stray line after fields ends the block. A boundary gets no blank line before it, since
        // it belongs to the enclosing multipart.
        const bool boundary = IsBoundary(line);
        if (!boundary)
            out_ += line.ends_with("\r\n") ? "\r\n" : "\n";
        const bool innerHeaders = EndBlock();
        // After an attached message's part headers this line is the first of its own header block.
        // The second call can't come back here, because EndBlock cleared seenField_.
        return innerHeaders && !boundary ? HeaderLine(line) : BodyLine(line);
    }

    bool BodyLine(std::string_view line)
    {
        out_ += line;
        const std::string_view text = WithoutLineEnd(line);
        // Boundaries of outer parts stay in the list, so an outer delimiter is still found when an
        // inner multipart was never closed.
        for (const std::string& boundary : boundaries_) {
            if (text.size() < boundary.size() + 2 || !text.starts_with("--")
                || text.substr(2, boundary.size()) != boundary)
                continue;
            const std::string_view rest = text.substr(2 + boundary.size());
            // "--b" followed by blanks opens a part; the closing "--b--" leaves "--" here and does
            // not. A longer boundary starting with "b" also fails, and the loop goes on to find
            // its own entry.
            if (rest.find_first_not_of(" \t") == std::string_view::npos) {
                StartBlock();
                return true;
            }
        }
        return false;
    }

    bool IsBoundary(std::string_view line) const
    {
        const std::string_view text = WithoutLineEnd(line);
        return std::any_of(boundaries_.begin(), boundaries_.end(), [text](const std::string& boundary) {
            // Looser than BodyLine's test: a closing delimiter matches too, as it also ends a
            // header block.
            return text.starts_with("--") && text.substr(2).starts_with(boundary);
        });
    }

    void StartBlock()
    {
        seenField_ = false;
        innerMessage_ = false;
    }

    // True when the next line starts an attached message's own header block.
    bool EndBlock()
    {
        // Read before StartBlock clears it.
        const bool inner = innerMessage_;
        StartBlock();
        return inner;
    }

    void EndField()
    {
        if (field_.empty())
            return;
        // A "From " line yields no colon; its name stays empty, so the branches that use the colon
        // are passed by.
        const size_t colon = FieldNameLength(field_);
        std::string_view name =
            colon == std::string_view::npos ? std::string_view() : std::string_view(field_).substr(0, colon);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.remove_suffix(1);
        if (EqualsIgnoreAsciiCase(name, "Content-Type")) {
            field_ = WithSubtype(field_, colon);
            ReadContentType(std::string_view(field_).substr(colon + 1));
        }
        if (EqualsIgnoreAsciiCase(name, "Date"))
            out_ += field_.substr(0, colon + 1) + NumericDateZone(std::string_view(field_).substr(colon + 1));
        else
            out_ += JoinAdjacentEncodedWords(field_);
        // An empty field_ marks that no field is open, which makes a repeated call harmless.
        field_.clear();
    }

    void ReadContentType(std::string_view value)
    {
        EnsureGMime();
        const std::string text(value);
        GObjectPtr<GMimeContentType> type(g_mime_content_type_parse(nullptr, text.c_str()));
        if (!type)
            return;
        // An empty boundary is left out because it would match lines that merely start with "--".
        if (const char* boundary = g_mime_content_type_get_parameter(type.get(), "boundary"); boundary && *boundary)
            boundaries_.emplace_back(boundary);
        // Assigned rather than added up, so of several parsed Content-Type fields in a block the
        // last one decides.
        innerMessage_ = g_mime_content_type_is_type(type.get(), "message", "rfc822");
    }

    // The caller's bytes, not copied; they must outlive the run.
    std::string_view bytes_;
    std::string out_;
    std::string field_;
    std::vector<std::string> boundaries_;
    // Whether the current header block has had a field or a "From " line yet.
    bool seenField_ = false;
    bool innerMessage_ = false;
};

} // namespace

std::string MendHeaderBlocks(std::string_view bytes)
{
    return Mender(bytes).Run();
}

} // namespace platform::mail
