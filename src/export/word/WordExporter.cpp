/*
 * Drives Word by automation from start to quit: start it hidden, lay out a new document, append an
 * earlier one if asked, save. Run goes through these phases in order and stops at the first that
 * returns false. Method, Put and GetInto all end in InvokeMember, which finds the member's id,
 * makes the call and keeps the failure text. The steps share the object holders, so a step may
 * rely on the selection or document an earlier one fetched. The progress plan is reckoned from the
 * result tree before Word starts.
 */
#include "export/word/WordExporter.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "export/frame/ExportColumns.h"
#include "export/word/WordLabelLines.h"
#include "model/results/InspectionResult.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/MemberCall.h"
#include "shared/log/Exception.h"
#include "shared/boxes/MessageBoxes.h"
#include "shared/boxes/ProgressWindow.h"

using namespace platform::com;

namespace {

constexpr int wdStory = 6;
constexpr int wdMove = 0;
constexpr int wdPageBreak = 7;

} // namespace

// The settings are copied, but the document is kept as a pointer and must outlive the exporter.
WordExporter::WordExporter(const ExportDocument* document, const ExportSettings& settings, WindowHandle owner)
    : settings_(settings), owner_(owner)
{
    if (!document || !document->Result) {
        ShowMessageBox("Export to Word", "No Document is found for export.");
        throw Exception("Export Failed", ExceptionSeverity::Fatal, "ExportWord", 386);
    }
    root_ = document->Root();
    document_ = document;
    // The names are converted once here; their ids are looked up at the first call that needs
    // them.
    for (int i = 0; i < WordMemberCount; ++i) {
        WordMemberSlot& member = members_[static_cast<std::size_t>(i)];
        member.name = Bstr(WordMemberTable[static_cast<std::size_t>(i)]);
        member.cacheable = IsCacheableWordMember(i);
    }
    parameters_ = document->Result->GetParameters();
}

WordExporter::~WordExporter()
{
    DeleteProgressWindow();
    application_.Reset(); // the application first, then what came from it
    for (Holder* holder : {&applicationObject_, &documents_, &activeDocument_, &saveResult_, &selection_, &font_,
                           &bookmarkItem_, &pageSetup_, &bookmarks_, &range_, &window_, &pane_, &view_, &fields_})
        holder->Reset();
}

int WordExporter::InvokeMember(int member, WORD flags, VARIANT* result, IDispatch* target,
                               std::span<const Variant> argumentsLastFirst)
{
    // The text describes the latest call alone. A null target also returns 0, with the text left
    // empty.
    failure_.clear();
    if (!target)
        return 0;
    WordMemberSlot& slot = members_.at(static_cast<size_t>(member));
    // An id belongs to the type of object it was asked of. A slot marked not cacheable is
    // therefore looked up at each call, while the others keep their first id.
    if (!slot.cached) {
        if (Failed(FindMemberId(*target, slot.name.Get(), slot.id)))
            return 0;
        slot.cached = slot.cacheable;
    }
    // The Variants keep owning their values.
    const std::vector<VARIANT> arguments(argumentsLastFirst.begin(), argumentsLastFirst.end());
    Variant dropped; // a result nobody keeps is freed here
    std::optional<std::string> description;
    const HRESULT hr = InvokeMemberId(*target, slot.id, flags, arguments, result ? result : &dropped, &description);
    if (Succeeded(hr))
        return 1;
    std::fputs("Error in Invoke - \n", stdout);
    if (description) {
        std::printf("%s\n", description->c_str());
        failure_ = *description;
    }
    return 0;
}

// A result that is no object empties the holder instead of failing here; the next call on that
// holder then returns 0 for its null target.
void WordExporter::StoreObject(Holder& holder, VARIANT& result)
{
    Variant owned = Variant::Attach(result);
    holder = owned.vt == VT_DISPATCH ? Holder(owned.pdispVal) : Holder();
}

// Turns the arguments round for InvokeMember: a bookmark's (name, range) is passed on as (range,
// name).
bool WordExporter::Method(int member, IDispatch* target, std::initializer_list<Variant> arguments, VARIANT* result)
{
    const std::vector<Variant> reversed(std::rbegin(arguments), std::rend(arguments));
    return InvokeMember(member, DISPATCH_METHOD, result, target, reversed) == 1;
}

bool WordExporter::Put(int member, IDispatch* target, Variant value)
{
    return InvokeMember(member, DISPATCH_PROPERTYPUT, nullptr, target, {&value, 1}) == 1;
}

// When the get fails, the holder keeps the object it had. True means the call worked, not that the
// holder is filled.
bool WordExporter::GetInto(int member, IDispatch* target, Holder& holder)
{
    Variant result;
    if (InvokeMember(member, DISPATCH_PROPERTYGET, &result, target, {}) != 1)
        return false;
    StoreObject(holder, result);
    return true;
}

bool WordExporter::QuitWord()
{
    return Method(WordMember::Quit, application_.Get());
}

// Turns an Exception from a step into 0. Exceptions of other types pass through to the caller.
int WordExporter::Run()
{
    try {
        const bool done = RunSteps();
        DeleteProgressWindow();
        return done ? 1 : 0;
    } catch (const Exception&) {
        // Logged where it was raised. The document was not saved: the run failed.
        DeleteProgressWindow();
        return 0;
    }
}

bool WordExporter::RunSteps()
{
    // The window must exist before the bar that points to it, and the bar before the plan. Without
    // an owner the bar gets a null window.
    if (owner_)
        progress_ = std::make_unique<ProgressWindow>(owner_, "Exporting Data To Word");
    bar_ = WordProgress(progress_.get());
    PlanProgress();
    return StartWord() && LayOutDocument() && FinishDocument();
}

// The rows' two beats each, and the document phase reckoned from the lines they will write.
void WordExporter::PlanProgress()
{
    // Without a window the tree is not counted, and the shares keep their initial values.
    if (!root_ || !progress_)
        return;
    const WordBlockCount blocks = CountBlocks();
    share_ = ReckonDocumentShare(blocks.lines);
    // Ten blocks give 1 + 2 * 10 = 21. The beat added after the document's share is the one
    // FinishDocument reaches once Word has quit.
    rowsEnd_ = 1 + 2 * blocks.blocks;
    bar_.Plan(rowsEnd_ + share_.Total() + 1);
}

bool WordExporter::StartWord()
{
    CLSID clsid;
    // Word runs as a process of its own. If it is not registered, the export ends here with
    // nothing created.
    if (Failed(CLSIDFromProgID("Word.Application", &clsid))
        || Failed(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, application_.PutVoid())))
        return false;
    if (!Put(WordMember::Visible, application_.Get(), Variant(false)))
        return false;
    // The result needs no check: a failed get leaves the holder empty, and the next Put fails on
    // it.
    GetInto(WordMember::Application, application_.Get(), applicationObject_);
    // 0 turns Word's alerts off, since nobody could answer a prompt from an invisible window.
    if (!Put(WordMember::DisplayAlerts, applicationObject_.Get(), Variant(int32_t(0))))
        return false;
    return GetInto(WordMember::Documents, application_.Get(), documents_) && Method(WordMember::Add, documents_.Get());
}

bool WordExporter::LayOutDocument()
{
    // The order matters: "Param" is set where the parameter block ends and the data goes in behind
    // it, so FormatDataPart can select the data from that mark to the end.
    return WriteHeader() && WriteFooter() && SeekMainDocument() && SetupPage() && WriteParameterBlock()
        && AddBookmark("Param") && InsertDataFile() && FormatDataPart();
}

bool WordExporter::FinishDocument()
{
    // FormatDataPart leaves the data selected. Moving to the end without extending drops that
    // selection, so the mark lands behind the last row.
    if (!Method(WordMember::EndKey, selection_.Get(), {Variant(int32_t(wdStory)), Variant(int32_t(wdMove))})
        || !AddBookmark("ExportMark"))
        return false;
    const std::string path = settings_.WordExport.WordFile.value_or("");
    if (settings_.WordExport.WordAccessRight == 1) {
        // The earlier document brought its own mark, which the append removes; the new end gets
        // one again so that the next append separates this export from the one after it.
        if (!AppendExistingDocument(path)
            || !Method(WordMember::InsertBreak, selection_.Get(), {Variant(int32_t(wdPageBreak))})
            || !Method(WordMember::EndKey, selection_.Get(), {Variant(int32_t(wdStory)), Variant(int32_t(wdMove))})
            || !AddBookmark("ExportMark"))
            return false;
    }
    // Inserting and layout are done, so the bar moves to the beat where SaveDocument's share
    // begins.
    bar_.AdvanceTo(rowsEnd_ + share_.insert + share_.layOut);
    if (!SaveDocument(path) || !QuitWord())
        return false;
    bar_.AdvanceTo(bar_.Planned());
    return true;
}

void WordExporter::StepProgress(bool recount)
{
    // The range is reckoned before the step, so that the beat counts against the new plan.
    if (recount)
        PlanProgress();
    bar_.Advance();
}

void WordExporter::DeleteProgressWindow()
{
    // The bar holds a plain pointer to the window, so it lets go before the window is deleted. A
    // second call, as from the destructor after Run, does nothing more.
    bar_ = WordProgress(nullptr);
    progress_.reset();
}

WordBlockCount WordExporter::CountBlocks() const
{
    WordBlockCounter counter(root_);
    counter.Run();
    uint64_t fields = 0;
    if (document_->Template)
        ForEachExportedAttribute(*document_->Template, false, [&](const AttributeDefinition&) { ++fields; });
    // A block is its lines and the empty line after them.
    return {counter.Count(), counter.Count() * (fields + 1)};
}
