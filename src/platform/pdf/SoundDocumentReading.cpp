#include "platform/pdf/SoundDocumentReading.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <qpdf/InputSource.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>

#include "platform/pdf/CrossReference.h"
#include "platform/pdf/FileBytes.h"
#include "platform/pdf/FileObjects.h"
#include "platform/pdf/NotSound.h"
#include "platform/pdf/PageBox.h"
#include "platform/pdf/PdfError.h"
#include "platform/pdf/WatchedInputSource.h"

namespace platform::pdf {

namespace {

using Kind = SyntaxObject::Kind;

constexpr int DeepestPageTree = 32;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// qpdf's test for linearization resolves the object of the first "N G obj <<" of the file's first
// kilobyte, found with its own tokenizer from each run of digits there: that object must be sound
// too, and its number must not be one qpdf fails to convert.
void CheckLinearizationProbe(const std::shared_ptr<InputSource>& source, const CrossReference& table,
                             FileObjects& objects)
{
    constexpr std::size_t Size = 1025;
    std::array<char, Size> head{};
    source->seek(0, SEEK_SET);
    source->read(head.data(), Size - 1);
    QPDFTokenizer tokenizer;
    long number = -1;
    for (std::size_t at = 0; number == -1;) {
        while (at < Size && !IsDigit(head[at]))
            ++at;
        if (at == Size)
            break;
        source->seek(static_cast<qpdf_offset_t>(at), SEEK_SET);
        while (at < Size && IsDigit(head[at]))
            ++at;
        const QPDFTokenizer::Token id = tokenizer.readToken(source, "", true);
        const QPDFTokenizer::Token generation = tokenizer.readToken(source, "", true);
        const QPDFTokenizer::Token obj = tokenizer.readToken(source, "", true);
        const QPDFTokenizer::Token open = tokenizer.readToken(source, "", true);
        if (id.isInteger() && generation.isInteger() && obj.isWord("obj")
            && open.getType() == QPDFTokenizer::tt_dict_open) {
            if (id.getValue().size() > 9)
                throw NotSound{};
            number = std::stol(id.getValue());
        }
    }
    if (number <= 0)
        return;
    const CrossReferenceEntry::Type type = table.Entry(static_cast<int>(number)).type;
    if (type == CrossReferenceEntry::Type::Absent || type == CrossReferenceEntry::Type::Free)
        return;
    const SyntaxObject* candidate = objects.ResolveUnlessStream(ObjectId{static_cast<int>(number), 0});
    if (candidate && candidate->Is(Kind::Dictionary))
        for (const char* key : {"/Linearized", "/L"})
            if (candidate->Get(key).Is(Kind::Reference))
                throw NotSound{};
}

struct PageNode {
    ObjectId id;
    const SyntaxObject* dictionary = nullptr;
};

// The page tree walked as qpdf walks it for its list of pages, sound only where qpdf would find
// nothing to correct: every kid an indirect dictionary met once, a node with /Kids a /Pages
// whose /Kids is an array, any other a /Page.
class PageTree {
public:
    explicit PageTree(FileObjects& objects) : objects_(objects) {}

    void Walk(const PageNode& root)
    {
        if (root.dictionary->Find("/Parent") != nullptr)
            throw NotSound{};
        Seen(root.id);
        path_.push_back(root);
        Node(root);
    }
    std::int32_t Count() const { return count_; }
    // The first page and the nodes above it, the page first; empty without pages.
    const std::vector<PageNode>& FirstPageUp() const { return first_; }

private:
    void Seen(ObjectId id)
    {
        const auto key = (static_cast<std::uint64_t>(id.number) << 32) | static_cast<std::uint32_t>(id.generation);
        if (!seen_.insert(key).second)
            throw NotSound{};
    }

    void Node(const PageNode& node)
    {
        const SyntaxObject* kids = node.dictionary->Find("/Kids");
        if (!node.dictionary->Get("/Type").IsName("/Pages") || !kids || !kids->Is(Kind::Array)
            || path_.size() > DeepestPageTree)
            throw NotSound{};
        for (const SyntaxObject& kid : kids->items) {
            if (!kid.Is(Kind::Reference))
                throw NotSound{};
            Seen(kid.reference);
            const PageNode child{kid.reference, &objects_.Resolve(kid.reference)};
            if (!child.dictionary->Is(Kind::Dictionary))
                throw NotSound{};
            if (child.dictionary->Find("/Kids") != nullptr) {
                path_.push_back(child);
                Node(child);
                path_.pop_back();
                continue;
            }
            if (!child.dictionary->Get("/Type").IsName("/Page") || count_ == INT32_MAX)
                throw NotSound{};
            if (count_++ == 0) {
                first_.assign(path_.rbegin(), path_.rend());
                first_.insert(first_.begin(), child);
            }
        }
    }

    FileObjects& objects_;
    std::unordered_set<std::uint64_t> seen_;
    std::vector<PageNode> path_;
    std::vector<PageNode> first_;
    std::int32_t count_ = 0;
};

// An attribute of the page or, where it has none, of the nearest node above it that has one, as
// qpdf follows /Parent: each /Parent here must be the node the walk came from.
const SyntaxObject* Inherited(FileObjects& objects, const std::vector<PageNode>& up, std::string_view name)
{
    for (const PageNode& node : up) {
        const SyntaxObject& value = objects.Value(node.dictionary->Get(name));
        if (!value.Is(Kind::Null))
            return &value;
    }
    return nullptr;
}

void CheckParents(const std::vector<PageNode>& up)
{
    for (std::size_t at = 0; at + 1 < up.size(); ++at) {
        const SyntaxObject* parent = up[at].dictionary->Find("/Parent");
        if (!parent || !parent->Is(Kind::Reference) || !(parent->reference == up[at + 1].id))
            throw NotSound{};
    }
}

std::optional<double> NumberOf(FileObjects& objects, const SyntaxObject& item)
{
    const SyntaxObject& value = objects.Value(item);
    if (value.Is(Kind::Integer))
        return static_cast<double>(value.integer);
    if (value.Is(Kind::Real))
        return QPDFObjectHandle::newReal(value.text).getNumericValue();
    return std::nullopt;
}

std::optional<PageBox> BoxOf(FileObjects& objects, const SyntaxObject* value)
{
    if (!value || !value->Is(Kind::Array) || value->items.size() != 4)
        return std::nullopt;
    std::array<double, 4> corners{};
    for (std::size_t at = 0; at < 4; ++at) {
        const std::optional<double> number = NumberOf(objects, value->items[at]);
        if (!number)
            return std::nullopt;
        corners[at] = *number;
    }
    return PageBox{corners[0], corners[1], corners[2], corners[3]};
}

std::optional<PagePoints> FirstPagePoints(FileObjects& objects, const std::vector<PageNode>& up)
{
    if (up.empty())
        return std::nullopt;
    CheckParents(up);
    const SyntaxObject* media = Inherited(objects, up, "/MediaBox");
    const SyntaxObject* crop = Inherited(objects, up, "/CropBox");
    const SyntaxObject* rotate = Inherited(objects, up, "/Rotate");
    bool sideways = false;
    if (rotate && rotate->Is(Kind::Integer)) {
        const long long degrees = ((rotate->integer % 360) + 360) % 360;
        sideways = degrees == 90 || degrees == 270;
    }
    const std::optional<PageSize> size =
        ShownPageSize(BoxOf(objects, media), BoxOf(objects, crop ? crop : media), sideways);
    if (!size)
        return std::nullopt;
    return PagePoints{PointsOf(size->x), PointsOf(size->y)};
}

std::vector<std::optional<std::string>> InfoTexts(FileObjects& objects, const SyntaxObject& trailer,
                                                  std::span<const std::string_view> keys)
{
    std::vector<std::optional<std::string>> texts(keys.size());
    const SyntaxObject* entry = trailer.Find("/Info");
    if (!entry || entry->Is(Kind::Null))
        return texts;
    const SyntaxObject& info = objects.Value(*entry);
    if (!info.Is(Kind::Dictionary))
        throw NotSound{};
    for (std::size_t at = 0; at < keys.size(); ++at) {
        if (keys[at].empty())
            continue;
        const SyntaxObject& value = objects.Value(info.Get("/" + std::string(keys[at])));
        if (value.Is(Kind::String))
            texts[at] = QPDFObjectHandle::newString(value.text).getUTF8Value();
    }
    return texts;
}

const SyntaxObject& IndirectDictionary(FileObjects& objects, const SyntaxObject* reference, ObjectId& id)
{
    if (!reference || !reference->Is(Kind::Reference))
        throw NotSound{};
    id = reference->reference;
    const SyntaxObject& dictionary = objects.Resolve(id);
    if (!dictionary.Is(Kind::Dictionary))
        throw NotSound{};
    return dictionary;
}

DocumentReading Read(const std::shared_ptr<InputSource>& source, std::span<const std::string_view> keys)
{
    FileBytes file(*source);
    const CrossReference table(file);
    const SyntaxObject& trailer = table.Trailer();
    if (trailer.Find("/Encrypt") != nullptr)
        throw NotSound{};
    FileObjects objects(file, table);
    ObjectId catalogId;
    const SyntaxObject& catalog = IndirectDictionary(objects, trailer.Find("/Root"), catalogId);
    PageNode root;
    root.dictionary = &IndirectDictionary(objects, catalog.Find("/Pages"), root.id);
    PageTree pages(objects);
    pages.Walk(root);
    CheckLinearizationProbe(source, table, objects);
    DocumentReading reading;
    reading.opened = true;
    reading.info = InfoTexts(objects, trailer, keys);
    reading.pages = pages.Count();
    reading.firstPage = FirstPagePoints(objects, pages.FirstPageUp());
    return reading;
}

} // namespace

std::optional<DocumentReading> ReadSoundDocument(const std::shared_ptr<InputSource>& source,
                                                 std::span<const std::string_view> keys)
{
    try {
        return Read(source, keys);
    } catch (const NotSound&) {
    } catch (const NeedMoreBytes&) {
    } catch (const PdfError&) {
        throw;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::optional<DocumentReading> ReadSoundDocument(const std::shared_ptr<WatchedInputSource>& source,
                                                 std::span<const std::string_view> keys)
{
    return ReadSoundDocument(std::shared_ptr<InputSource>(source), keys);
}

} // namespace platform::pdf
