/*
 * Reads a compound file in two ways, through exiftool and olefile and through the storage layer,
 * and turns each reading into a map of strings so that tests can compare them key by key. The tool
 * side runs a shell command and splits its output into lines; the layer side opens three property
 * sets read-only and prints their values in the tools' notation. Writing helpers take sets from an
 * open storage, so OpenSets comes before them.
 */
#include "StorageTestSupport.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/storage/properties/CodePage.h"

namespace storage_test {

using namespace platform::storage;

std::string FixturePath(const std::string& name)
{
    return std::string(QDX_FIXTURES_DIR) + "/storage/" + name;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TempFolder::TempFolder()
{
    // mkdtemp replaces the six X in place and makes the folder, so the pattern has to be a
    // writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "qdx-storage-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
}

TempFolder::~TempFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the whole test run.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::CopyOf(const std::string& fixture) const
{
    const std::string target = path_ + "/" + fixture;
    std::filesystem::copy_file(FixturePath(fixture), target, std::filesystem::copy_options::overwrite_existing);
    return target;
}

std::vector<std::string> TempFolder::Names() const
{
    std::vector<std::string> names;
    // The iteration order is unspecified, so callers may count the names but not rely on their
    // positions.
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

std::string Quoted(const std::string& path)
{
    std::string quoted = "'";
    for (char c : path) {
        // Within single quotes the shell takes every character literally but the quote itself,
        // which is closed, escaped and reopened: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string Run(const std::string& command)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return output;
    }
    std::array<char, 4096> chunk{};
    while (std::size_t got = std::fread(chunk.data(), 1, chunk.size(), pipe)) {
        output.append(chunk.data(), got);
    }
    // pclose gives the shell's exit status, so a tool that is missing or exits with an error fails
    // the test here, while the output read so far is still returned.
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return output;
}

std::map<std::string, std::string> ExiftoolTags(const std::string& path)
{
    std::map<std::string, std::string> tags;
    std::istringstream lines(Run("TZ=UTC exiftool -a -S -FlashPix:All " + Quoted(path)));
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(": ");
        if (colon != std::string::npos) {
            // The split is at the first ": ", so a value may hold more of them. The -a switch
            // prints duplicate tags, and emplace keeps the first.
            tags.emplace(line.substr(0, colon), line.substr(colon + 2));
        }
    }
    return tags;
}

std::map<std::string, std::string> OlefileReport(const std::string& path)
{
    const std::string script = std::string(QDX_FIXTURES_DIR) + "/../platform/storage/olefile_report.py";
    std::map<std::string, std::string> report;
    std::istringstream lines(Run("/usr/bin/python3 " + Quoted(script) + " " + Quoted(path)));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kind, key, value;
        std::getline(fields, kind, '\t');
        std::getline(fields, key, '\t');
        // The last field is read to the end of the line, so a value may contain tabs.
        std::getline(fields, value);
        report[kind + "/" + key] = value;
    }
    return report;
}

std::string AsOlefileText(const PROPVARIANT& value)
{
    if (const std::string* text = value.GetLPSTR()) {
        return *text;
    }
    if (const std::u16string* wide = value.GetLPWSTR()) {
        return Utf16ToUtf8(*wide);
    }
    if (auto v = value.GetI2()) {
        return std::to_string(*v);
    }
    if (auto v = value.GetI4()) {
        return std::to_string(*v);
    }
    if (auto v = value.GetBool()) {
        // Here true is "1"; AsExiftoolText prints the stored number instead, which is -1 for
        // VARIANT_TRUE.
        return *v ? "1" : "0";
    }
    if (auto t = value.GetFiletime()) {
        // The high half is widened before the shift, as shifting a 32-bit value by 32 is
        // undefined. The result counts whole seconds from 1601, not from 1970.
        const std::uint64_t ticks = (std::uint64_t{t->dwHighDateTime} << 32) | t->dwLowDateTime;
        return std::to_string(ticks / 10000000);
    }
    return {};
}

// Handles the types that exiftool prints differently, or that AsOlefileText has no text for, and
// passes the rest on. The boolean has to be caught before that fallback.
std::string AsExiftoolText(const PROPVARIANT& value)
{
    if (auto v = value.GetI8()) {
        return std::to_string(*v);
    }
    if (auto v = value.GetR8()) {
        std::ostringstream out;
        // The stream's default of 6 digits would print 1234567.5 as 1.23457e+06.
        out.precision(15);
        out << *v;
        return out.str();
    }
    if (auto v = value.GetBool()) {
        return std::to_string(*v);
    }
    if (auto t = value.GetFiletime()) {
        const std::uint64_t ticks = (std::uint64_t{t->dwHighDateTime} << 32) | t->dwLowDateTime;
        // Ticks of 100 ns become seconds, then move from the 1601 epoch to the Unix one; a
        // FILETIME of zero prints as 1601:01:01 00:00:00.
        const std::time_t seconds = static_cast<std::time_t>(ticks / 10000000) - 11644473600LL;
        std::tm fields{};
        ::gmtime_r(&seconds, &fields);
        std::array<char, 32> text{};
        std::strftime(text.data(), text.size(), "%Y:%m:%d %H:%M:%S", &fields);
        return text.data();
    }
    return AsOlefileText(value);
}

OpenedSets OpenSets(const std::string& path, std::uint32_t mode)
{
    OpenedSets opened;
    // EXPECT is used because ASSERT cannot return from a function with a result. After a failure
    // sets may be null, which callers have to check.
    EXPECT_EQ(StgOpenStorage(path, mode, opened.storage), S_OK) << path;
    if (opened.storage) {
        EXPECT_EQ(opened.storage->QueryInterface(IID_IPropertySetStorage, opened.sets), S_OK);
    }
    return opened;
}

std::unique_ptr<IPropertyStorage> OpenForWriting(IPropertySetStorage& sets, const FMTID& fmtid)
{
    std::unique_ptr<IPropertyStorage> set;
    // Any failure to open leads to creation, not just a missing set.
    if (Failed(sets.Open(fmtid, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, set))) {
        EXPECT_EQ(sets.Create(fmtid, nullptr, 0, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, set), S_OK);
    }
    return set;
}

StatusCode WriteOne(IPropertyStorage& set, const PROPSPEC& spec, const PROPVARIANT& value)
{
    return set.WriteMultiple(std::span(&spec, 1), std::span(&value, 1), PID_FIRST_USABLE);
}

PROPVARIANT ReadOne(IPropertyStorage& set, const PROPSPEC& spec)
{
    PROPVARIANT value;
    // The status is dropped, so a caller sees a failed read only by the value it gets.
    set.ReadMultiple(std::span(&spec, 1), std::span(&value, 1));
    return value;
}

namespace {

// These types must match the branches of AsOlefileText; a type listed here without one would be
// reported as empty text.
bool IsPrinted(VARTYPE type)
{
    return type == VT_I2 || type == VT_I4 || type == VT_BOOL || type == VT_LPSTR || type == VT_LPWSTR
        || type == VT_FILETIME;
}

void ReportSet(IPropertySetStorage& sets, const FMTID& fmtid, const std::string& kind,
               std::map<std::string, std::string>& report)
{
    std::unique_ptr<IPropertyStorage> set;
    // A document without this set is no failure: it just adds no keys.
    if (Failed(sets.Open(fmtid, STGM_SHARE_EXCLUSIVE, set))) {
        return;
    }
    std::unique_ptr<IEnumSTATPROPSTG> entries;
    ASSERT_EQ(set->Enum(entries), S_OK);
    std::array<STATPROPSTG, 1> entry;
    std::uint32_t fetched = 0;
    if (kind != "user") {
        // The code page is asked for by its id, so its key is there even if the enumeration does
        // not list it.
        report[kind + "/1"] = AsOlefileText(ReadOne(*set, PROPSPEC::ById(PID_CODEPAGE)));
    }
    while (entries->Next(entry, fetched) == S_OK) {
        const PROPVARIANT value = ReadOne(*set, PROPSPEC::ById(entry[0].propid));
        EXPECT_EQ(value.vt(), entry[0].vt);
        if (kind == "user") {
            // User values are not filtered by type, so one without a text still shows as an empty
            // entry. Entries without a name share the key "user/?", where the last one wins.
            report["user/" + Utf16ToUtf8(entry[0].lpwstrName.value_or(u"?"))] = AsExiftoolText(value);
        } else if (IsPrinted(value.vt())) {
            report[kind + "/" + std::to_string(entry[0].propid)] = AsOlefileText(value);
        }
    }
}

} // namespace

std::map<std::string, std::string> OurReport(const std::string& path)
{
    std::map<std::string, std::string> report;
    OpenedSets opened = OpenSets(path, STGM_READ | STGM_SHARE_EXCLUSIVE);
    if (opened.sets) {
        ReportSet(*opened.sets, FMTID_SummaryInformation, "summary", report);
        ReportSet(*opened.sets, FMTID_DocSummaryInformation, "docsummary", report);
        ReportSet(*opened.sets, FMTID_UserDefinedProperties, "user", report);
    }
    return report;
}

} // namespace storage_test
