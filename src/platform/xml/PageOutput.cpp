#include "platform/xml/PageOutput.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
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

void AppendBase64(std::string& out, std::string_view bytes)
{
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - at);
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[at + k]) : 0u);
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? digits[(group >> (18 - 6 * k)) & 63] : '=';
    }
}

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

// Where the last body end that starts at or after `from` starts.
size_t LastBodyEndFrom(std::string_view text, size_t from)
{
    for (size_t end = text.size(); end >= from + BodyEndChars; --end)
        if (IsBodyEndAt(text, end - BodyEndChars))
            return end - BodyEndChars;
    return std::string_view::npos;
}

} // namespace

std::string WithDocumentCopy(std::string page, std::string_view documentBytes)
{
    std::string copy = CopyStart();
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
    const size_t at = LastBodyEndFrom(held_, heldBodyEnd_ ? std::max<size_t>(from, 1) : from);
    if (at != std::string_view::npos) {
        Pass(std::string_view(held_).substr(0, at));
        held_.erase(0, at);
        heldBodyEnd_ = true;
    } else if (!heldBodyEnd_ && held_.size() >= BodyEndChars) {
        const size_t passed = held_.size() - (BodyEndChars - 1);
        Pass(std::string_view(held_).substr(0, passed));
        held_.erase(0, passed);
    }
}

void PageOutput::Finish(const std::string& documentPath)
{
    std::ifstream in(documentPath, std::ios::binary);
    if (!in)
        throw std::system_error(errno, std::generic_category(), "cannot read " + documentPath);
    // Without a body end the copy goes last.
    if (!heldBodyEnd_) {
        Pass(held_);
        held_.clear();
    }
    Pass(CopyStart());
    std::string part(PartBytes, '\0');
    std::string encoded;
    for (bool first = true;; first = false) {
        in.read(part.data(), static_cast<std::streamsize>(PartBytes));
        const auto got = static_cast<size_t>(in.gcount());
        if (in.bad())
            throw std::system_error(errno, std::generic_category(), "cannot read " + documentPath);
        if (got == 0 && !first)
            break;
        if (!first)
            Pass(PartSeparator());
        encoded.clear();
        AppendBase64(encoded, std::string_view(part).substr(0, got));
        Pass(encoded);
        if (got < PartBytes)
            break;
    }
    Pass(CopyEnd);
    Pass(held_);
    held_.clear();
    Commit();
}

// The commit syncs the whole page to the disk, which for a large page takes a while: it runs on a
// thread of its own while this one goes on ticking.
void PageOutput::Commit()
{
    if (!progress_) {
        file_.Commit();
        return;
    }
    std::future<void> committed = std::async(std::launch::async, [this] { file_.Commit(); });
    while (committed.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        progress_->Tick();
    committed.get();
}

void PageOutput::Pass(std::string_view bytes)
{
    file_.Write(bytes);
    if (progress_) {
        progress_->written += bytes.size();
        progress_->Tick();
    }
}

} // namespace platform::xml
