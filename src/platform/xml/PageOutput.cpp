/*
 * Embeds a base64 copy of a document in an HTML page before its last "</body>", either in a page
 * held in memory or in one streamed to a file. When streaming, Write passes on what can't belong
 * to the last body end and holds the rest; Finish adds the copy and the held end, then commits.
 * Writing must be over before Finish is called, as its worker thread uses the same held text and
 * file. Both ways cut the copy into the same parts.
 */
#include "platform/xml/PageOutput.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <future>
#include <system_error>

namespace platform::xml {

namespace {

constexpr size_t BodyEndChars = 7; // "</body>"
// The document's bytes behind one part of its copy: whole base64 groups.
constexpr size_t PartBytes = DocumentPartChars / 4 * 3;
constexpr std::string_view CopyEnd = "</script>\n";

std::string CopyStart()
{
    return "<script type=\"text/plain\" id=\"" + std::string(DocumentCopyId) + "\">";
}

std::string PartSeparator()
{
    return "</script><script type=\"text/plain\" class=\"" + std::string(DocumentPartClass) + "\">";
}

constexpr char Base64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two digits of every 12 bits: a large copy is encoded two digits a look-up.
const std::array<std::array<char, 2>, 4096>& DigitPairs()
{
    static const auto pairs = [] {
        std::array<std::array<char, 2>, 4096> table{};
        // Entry 65, for example, is "BB", as 65 >> 6 and 65 & 63 are both 1.
        for (size_t bits = 0; bits < table.size(); ++bits)
            table[bits] = {Base64Digits[bits >> 6], Base64Digits[bits & 63]};
        return table;
    }();
    return pairs;
}

void AppendBase64(std::string& out, std::string_view bytes)
{
    const auto& pairs = DigitPairs();
    const size_t start = out.size();
    // A started group of three bytes takes four digits too: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.resize(start + (bytes.size() + 2) / 3 * 4);
    char* to = out.data() + start;
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t whole = bytes.size() - bytes.size() % 3;
    for (size_t at = 0; at < whole; at += 3, to += 4) {
        const uint32_t group = uint32_t{from[at]} << 16 | uint32_t{from[at + 1]} << 8 | from[at + 2];
        std::memcpy(to, pairs[group >> 12].data(), 2);
        std::memcpy(to + 2, pairs[group & 0xfff].data(), 2);
    }
    if (const size_t rest = bytes.size() - whole; rest > 0) {
        // The missing bytes count as zero bits. A single byte 0x4D gives the digits 19 and 16, so
        // "TQ==".
        const uint32_t group = uint32_t{from[whole]} << 16 | (rest == 2 ? uint32_t{from[whole + 1]} << 8 : 0u);
        to[0] = Base64Digits[group >> 18];
        to[1] = Base64Digits[(group >> 12) & 63];
        to[2] = rest == 2 ? Base64Digits[(group >> 6) & 63] : '=';
        to[3] = '=';
    }
}

// The caller must see to it that seven characters remain from `at` on; there is no bounds check
// here.
bool IsBodyEndAt(std::string_view text, size_t at)
{
    for (size_t k = 0; k < BodyEndChars; ++k) {
        const char c = text[at + k];
        const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (lower != "</body>"[k])
            return false;
    }
    return true;
}

// Where the last body end that starts at or after `from` starts: only a '<' can begin one.
size_t LastBodyEndFrom(std::string_view text, size_t from)
{
    // `end` bounds where a match may end, so the search covers the starts up to end - 7. In a text
    // of 10 bytes these are 0 to 3, and the loop condition keeps the subtraction from wrapping.
    for (size_t end = text.size(); end >= from + BodyEndChars;) {
        const void* found = ::memrchr(text.data() + from, '<', end - BodyEndChars + 1 - from);
        if (!found)
            break;
        const auto at = static_cast<size_t>(static_cast<const char*>(found) - text.data());
        if (IsBodyEndAt(text, at))
            return at;
        end = at + BodyEndChars - 1; // the next start lies before `at`
    }
    return std::string_view::npos;
}

} // namespace

std::string WithDocumentCopy(std::string page, std::string_view documentBytes)
{
    std::string copy = CopyStart();
    // The test for 0 gives an empty document one empty part. Parts are cut at whole groups, so '='
    // can appear in the last one alone.
    for (size_t at = 0; at < documentBytes.size() || at == 0; at += PartBytes) {
        if (at > 0)
            copy += PartSeparator();
        AppendBase64(copy, documentBytes.substr(at, PartBytes));
    }
    copy += CopyEnd;
    const size_t at = LastBodyEndFrom(page, 0);
    page.insert(at == std::string::npos ? page.size() : at, copy);
    return page;
}

PageOutput::PageOutput(std::string_view pagePath, RenderProgress* progress) : file_(pagePath), progress_(progress) {}

void PageOutput::Write(std::string_view bytes)
{
    const size_t before = held_.size();
    held_.append(bytes);
    // Only a body end that reaches into the new bytes is new; the held one stays where it is.
    const size_t from = before >= BodyEndChars ? before - (BodyEndChars - 1) : 0;
    // A body end may be split between two pieces: with 10 bytes held before, the search starts at
    // 4, where a match would need the first new byte. A body end already held at 0 is not to be
    // found again, hence at least 1.
    const size_t at = LastBodyEndFrom(held_, heldBodyEnd_ ? std::max<size_t>(from, 1) : from);
    if (at != std::string_view::npos) {
        // A later body end makes the one held so far ordinary page text, so everything before the
        // new one can go.
        Pass(std::string_view(held_).substr(0, at));
        held_.erase(0, at);
        heldBodyEnd_ = true;
    } else if (!heldBodyEnd_ && held_.size() >= BodyEndChars) {
        // The last six bytes may begin a body end that the next piece completes, so they stay: of
        // 100 bytes, 94 are passed.
        const size_t passed = held_.size() - (BodyEndChars - 1);
        Pass(std::string_view(held_).substr(0, passed));
        held_.erase(0, passed);
    }
}

void WriteDocumentCopy(const std::string& documentPath, const std::function<void(std::string_view)>& sink)
{
    std::ifstream in(documentPath, std::ios::binary);
    if (!in)
        throw std::system_error(errno, std::generic_category(), "cannot read " + documentPath);
    sink(CopyStart());
    std::string part(PartBytes, '\0');
    std::string encoded;
    for (bool first = true;; first = false) {
        in.read(part.data(), static_cast<std::streamsize>(PartBytes));
        const auto got = static_cast<size_t>(in.gcount());
        if (in.bad())
            throw std::system_error(errno, std::generic_category(), "cannot read " + documentPath);
        // A document that fills its last part exactly ends with an empty read, which must not add
        // a part. The first read is encoded even when empty, as in WithDocumentCopy.
        if (got == 0 && !first)
            break;
        if (!first)
            sink(PartSeparator());
        encoded.clear();
        AppendBase64(encoded, std::string_view(part).substr(0, got));
        sink(encoded);
        if (got < PartBytes)
            break;
    }
    sink(CopyEnd);
}

void PageOutput::Show()
{
    if (progress_) {
        progress_->written = written_.load();
        progress_->Tick();
    }
}

// The copy and the commit, which syncs the whole page to the disk, run on a thread of their own
// while this one does the work given and goes on ticking.
void PageOutput::Finish(const std::string& documentPath, const std::function<void()>& meanwhile)
{
    // Without a body end the copy goes last.
    if (!heldBodyEnd_) {
        Pass(held_);
        held_.clear();
    }
    std::future<void> finished =
        std::async(std::launch::async, [this, &documentPath] { WriteCopyAndCommit(documentPath); });
    // If this throws, the future's destructor still waits for the worker, so the references the
    // worker uses outlive it.
    if (meanwhile)
        meanwhile();
    while (finished.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        Show();
    // Rethrows here what the worker threw, so a failed read or write reaches the caller.
    finished.get();
    Show();
}

void PageOutput::WriteCopyAndCommit(const std::string& documentPath)
{
    WriteDocumentCopy(documentPath, [this](std::string_view bytes) { Pass(bytes); });
    // Empty when the page had no body end, since Finish has then passed it on before the copy.
    Pass(held_);
    held_.clear();
    file_.Commit();
}

void PageOutput::Pass(std::string_view bytes)
{
    file_.Write(bytes);
    // Atomic, because Show reads the count on the progress's thread while another thread may be
    // writing.
    written_ += bytes.size();
}

} // namespace platform::xml
