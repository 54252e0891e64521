// The Word export: drives "Word.Application" by late binding through its member table, writes the
// result's label lines into the export data file and has Word insert them, then lays out and
// saves the document (header, footer, page, parameter block, bookmarks, data font, append).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "export/frame/ExportDocument.h"
#include "export/frame/ExportSettings.h"
#include "export/word/WordMemberTable.h"
#include "export/word/WordProgress.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Interfaces.h"
#include "shared/base/Base.h"
#include "shared/boxes/UserInterface.h"

class FATFile;
class InspectionParameters;
class ProgressWindow;
class TreeNode;

struct WordBlockCount {
    uint64_t blocks = 0;
    uint64_t lines = 0; // the data file's, reckoned
};

struct WordMemberSlot {
    platform::com::Bstr name;
    platform::com::DISPID id = platform::com::DISPID_UNKNOWN;
    bool cached = false;
    bool cacheable = true;
};

class WordExporter : public Base {
public:
    // A null document shows its box and throws Exception "Export Failed". The owner window
    // parents the progress window; without one the export shows no progress.
    WordExporter(const ExportDocument* document, const ExportSettings& settings, WindowHandle owner = nullptr);
    ~WordExporter() override;
    WordExporter(const WordExporter&) = delete;
    WordExporter& operator=(const WordExporter&) = delete;

    // The whole export in Word: 1 done, 0 failed (a step failed or threw).
    int Run();

    // One automation call. The arguments come last first, as automation passes them. The result
    // goes to `result` when given, else it is freed. 1 when the call was made.
    int InvokeMember(int member, platform::com::WORD flags, platform::com::VARIANT* result,
                     platform::com::IDispatch* target, std::span<const platform::com::Variant> argumentsLastFirst);
    // Puts the object of a property get's result into a holder, releasing what it held.
    void StoreObject(platform::com::ComPtr<platform::com::IDispatch>& holder, platform::com::VARIANT& result);
    bool QuitWord();
    // The description Word gave for the last call when it failed, empty after a call that worked:
    // once a run has failed, the cause of the step that ended it.
    const std::string& Failure() const { return failure_; }

    // The label lines of one node into the export data file's stream, then one progress step.
    void WriteRow(FATFile* attributes, std::FILE* stream);
    // One beat of the bar; with recount, the range reckoned again first.
    void StepProgress(bool recount);
    void DeleteProgressWindow();

    // The document steps, in the order Run calls them.
    bool WriteHeader();
    bool WriteFooter();
    bool SeekMainDocument();
    bool SetupPage();
    bool WriteParameterBlock();
    bool AddBookmark(std::string_view name);
    bool InsertDataFile();
    bool FormatDataPart();
    bool SetSelectionFont(int32_t sizeInTenths, bool underline);
    bool AppendExistingDocument(std::string_view path);
    bool SaveDocument(std::string_view path);

private:
    using Holder = platform::com::ComPtr<platform::com::IDispatch>;

    bool RunSteps();
    bool StartWord();
    bool LayOutDocument();
    bool FinishDocument();
    // Calls with the arguments in the member's own order.
    bool Method(int member, platform::com::IDispatch* target,
                std::initializer_list<platform::com::Variant> arguments = {}, platform::com::VARIANT* result = nullptr);
    bool Put(int member, platform::com::IDispatch* target, platform::com::Variant value);
    bool GetInto(int member, platform::com::IDispatch* target, Holder& holder);
    bool SeekView(int32_t view);
    bool SetHeaderFont();
    bool TypeText(std::string_view text);
    bool TypeParagraph();
    bool AddField(int32_t type);
    bool GoToBookmark(std::string_view name);
    bool IsLandscape() const;
    void PlanProgress();
    WordBlockCount CountBlocks() const;

    std::array<WordMemberSlot, WordMemberCount> members_;
    TreeNode* root_ = nullptr;
    const ExportDocument* document_ = nullptr;
    ExportSettings settings_;
    InspectionParameters* parameters_ = nullptr;
    WindowHandle owner_ = nullptr;
    std::unique_ptr<ProgressWindow> progress_;
    WordProgress bar_{nullptr};
    WordDocumentShare share_;
    uint64_t rowsEnd_ = 0;   // the beats done once every block is written
    uint64_t dataLines_ = 0; // the lines written into the data file
    std::string failure_;

    Holder application_;
    Holder applicationObject_;
    Holder documents_;
    Holder activeDocument_;
    Holder saveResult_;
    Holder selection_;
    Holder font_;
    Holder bookmarkItem_;
    Holder pageSetup_;
    Holder bookmarks_;
    Holder range_;
    Holder window_;
    Holder pane_;
    Holder view_;
    Holder fields_;
};
