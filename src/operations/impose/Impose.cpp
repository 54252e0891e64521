/*
 * Writes edited values back to the files of an inspection tree, in one pass driven from a
 * constructor. RunImpose checks the document and has the settings edited, then builds an Impose,
 * which counts the nodes, asks about unfingerprinted files and walks the tree. The walk hands each
 * node to ImposeNode, where the outcome of the write decides whether the node's mark is cleared or
 * kept. The flags and counts gathered there are read by Finish, which must follow the walk because
 * it sets the document's Modified state and picks the closing message.
 */
#include "operations/impose/Impose.h"
#include "model/attributes/InspectionKinds.h"

#include "model/kinds/FATFile.h"
#include "model/kinds/ImposeRefusals.h"
#include "model/access/ImposeFileAccess.h"
#include "model/access/PdfAutomation.h"
#include "model/attributes/PropertyIds.h"
#include "shared/log/Exception.h"
#include "shared/base/FileUtilities.h"
#include "shared/boxes/MessageBoxes.h"

#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

constexpr std::string_view ErrorCaption = "Impose Error!";
constexpr std::string_view NoDocument = "No Inspection Result Is Found. Please Inspect Before Impose.";
constexpr std::string_view OutlookRefused = "Impose Is Not Supported With Outlook Scan.";
constexpr std::string_view NoRoot = "No Root Node Found";
constexpr int IdOk = 1;
// How many files the question about unfingerprinted files names before it counts the rest.
constexpr std::size_t ListedFiles = 20;

// A node without the property counts as unmarked, just as one whose byte is 0.
bool IsMarked(const TreeNode& node)
{
    const auto* raw = static_cast<const uint8_t*>(node.GetProperty(DO_IMPOSE));
    return raw != nullptr && *raw != 0;
}

// The property is set to zero, not removed; IsMarked reads both alike.
void ClearMark(TreeNode& node)
{
    const uint8_t value = 0;
    node.SetProperty(DO_IMPOSE, &value);
}

// The marked files of the tree whose objects hold no fingerprint.
class UnfingerprintedIterator : public TreeIteratorDFS {
public:
    explicit UnfingerprintedIterator(TreeNode* root) : TreeIteratorDFS(root) {}
    void Visit() override
    {
        TreeNode* node = GetCurrent();
        const FATFile* attributes = node->GetAttributes();
        // These tests match those in ImposeNode, so the question names just the files that a
        // refusal would pass over.
        if (node->GetKind() == NodeKind::Leaf && IsMarked(*node) && attributes != nullptr
            && !attributes->HasFingerprint())
            files.emplace_back(attributes->GetTextValue(FILE_LOCATION));
    }
    std::vector<std::string> files;
};

// With 23 files the first 20 are listed and "... and 3 more" follows; with exactly 20 that line is
// left out.
std::string UnfingerprintedQuestion(const std::vector<std::string>& files)
{
    std::string text = "These files were not read from the disk by this program, so changes made to them since "
                       "cannot be detected:\n";
    for (std::size_t i = 0; i < files.size() && i < ListedFiles; ++i)
        text += files[i] + "\n";
    if (files.size() > ListedFiles)
        text += "... and " + std::to_string(files.size() - ListedFiles) + " more\n";
    return text + "\nImpose the edited values onto them all the same?";
}

// The closing box of a run with problems: the files a writer refused are named with the reason.
std::string ProblemsText(const std::vector<std::string>& refusals)
{
    std::string text = "Impose completed. \r\n\t See Exception Log for problems encountered.";
    if (refusals.empty())
        return text;
    text += "\r\n\r\nThese files were left as they were:\r\n";
    for (std::size_t i = 0; i < refusals.size() && i < ListedFiles; ++i)
        text += refusals[i] + "\r\n";
    if (refusals.size() > ListedFiles)
        text += "... and " + std::to_string(refusals.size() - ListedFiles) + " more\r\n";
    return text;
}

} // namespace

Impose::Impose(ImposeDocument& document, ImposeFileAccess& access)
    : document_(document), access_(access), root_(document.Root)
{
    // Checked before a window is opened or a question asked. The exception leaves the constructor,
    // and RunImpose turns it into a message box.
    if (root_ == nullptr)
        throw Exception(NoRoot, ExceptionSeverity::Fatal, "Impose", 116);
    TakeImposeRefusals(); // those of an earlier run were told there
    progress_ = std::make_unique<ProgressWindow>(document.View, "Imposing properties to corresponding file");
    ReportMessage("");
    ReportMessage("Starting Impose");
    // Folders and unmarked files are counted too, because ImposeNode steps the bar before it looks
    // at the node. Counting marked files alone would make the range too short.
    ImposeCountIterator counter(root_);
    counter.Run();
    progress_->SetRange(0, counter.GetCount());
    progress_->SetStep(1);
    // The answer must be known before the walk starts, since ImposeNode consults it for each
    // marked file without a fingerprint.
    writeUnfingerprinted_ = ConfirmUnfingerprinted();
    ImposeIterator walk(root_, *this, *document.Template);
    walk.Run();
    Finish();
}

Impose::~Impose() = default;

bool Impose::ConfirmUnfingerprinted()
{
    UnfingerprintedIterator finder(root_);
    finder.Run();
    if (finder.files.empty())
        return true;
    // Any answer but Yes counts as a refusal. The run still goes on and writes the marked files
    // that have a fingerprint.
    return TheUserInterface().ShowBox("Impose", UnfingerprintedQuestion(finder.files), document_.View,
                                      BoxButtons::YesNo, BoxIcon::Question)
        == BoxAnswer::Yes;
}

void Impose::ImposeNode(TreeNode& node, bool dateTimeChosen)
{
    progress_->StepIt();
    FATFile* attributes = node.GetAttributes();
    if (node.GetKind() != NodeKind::Leaf || !IsMarked(node) || attributes == nullptr)
        return;
    // After a full disk no later file can be written either: they keep their marks.
    if ((!attributes->HasFingerprint() && !writeUnfingerprinted_) || fullDisk_.Error() != 0) {
        // Only marksLeft_ is set, not problem_: a file passed over keeps the document modified but
        // is not counted as a failed write.
        marksLeft_ = true;
        return;
    }
    // Without settings the modification time is kept.
    ImposeChoices choices{.DateTimeChosen = dateTimeChosen,
                          .KeepModifyTime = document_.Settings ? document_.Settings->KeepModifyTime : true,
                          .StartCom = document_.StartCom};
    switch (attributes->ImposeToFile(choices, access_)) {
    case ImposeOutcome::Written:
        ClearMark(node);
        ++written_;
        break;
    // A warning still means the file was written, so the mark goes and the file is counted;
    // problem_ alone makes the closing box point to the log.
    case ImposeOutcome::Warned:
        problem_ = true;
        ClearMark(node);
        ++written_;
        break;
    case ImposeOutcome::Failed:
        // The mark stays, so that the file is imposed again once the problem is mended.
        problem_ = true;
        marksLeft_ = true;
        TellOfHardLinks(attributes->GetTextValue(FILE_LOCATION));
        break;
    }
}

void Impose::TellOfHardLinks(std::string_view path)
{
    struct stat info {};
    // Nothing is reported when the file cannot be looked up or has a single name. The caller asks
    // this only after a failed write.
    if (::stat(std::string(path).c_str(), &info) == 0 && info.st_nlink > 1)
        ReportMessage("Impose refused for " + std::string(path) + ": the file has " + std::to_string(info.st_nlink)
                      + " names (hard links), and a rewritten file would leave the other names with the old content");
}

bool Impose::StoppedByFullDisk()
{
    const int error = fullDisk_.Error();
    if (error == 0)
        return false;
    // written_ includes files written with a warning, so the number covers every file whose mark
    // was cleared in this run.
    const std::string text = "Impose stopped: " + platform::fs::FullDiskCause(error) + ". " + std::to_string(written_)
        + " files were imposed; the file being written and all later ones are as they were.";
    ReportMessage(text);
    ShowMessageBox("Impose", text);
    return true;
}

void Impose::Finish()
{
    // The progress window is closed first, so that it is gone when a closing box opens.
    progress_.reset();
    ClosePdfAutomation();
    // Set ahead of the early returns below, so that each way of ending the run records whether
    // marks are left.
    document_.Modified = marksLeft_;
    ReportMessage("");
    // The full-disk box takes the place of the other closing boxes. Refusals not taken on this
    // path are discarded when the next run starts.
    if (StoppedByFullDisk())
        return;
    const std::vector<std::string> refusals = TakeImposeRefusals();
    if (problem_) {
        ReportMessage("Impose completed. \r\n See Exception Log for problems encountered");
        ShowMessageBox("Impose", ProblemsText(refusals));
        if (!document_.LogToOpen.empty())
            OpenWithShell(document_.LogToOpen);
        return;
    }
    ReportMessage("Impose successfully completed");
    ShowMessageBox("Impose", "Impose successfully completed.");
}

bool IsDateTimeChosenForImpose(const AttributeTemplate& catalogue)
{
    // One chosen attribute is enough; an id without a definition in the catalogue is skipped.
    for (const int32_t id :
         {FILE_CREATE_DATE, FILE_CREATE_TIME, FILE_ACCESS_DATE, FILE_MODIFY_DATE, FILE_MODIFY_TIME}) {
        const AttributeDefinition* definition = catalogue.FindDefinition(id);
        if (definition != nullptr && definition->IsChosenForImpose())
            return true;
    }
    return false;
}

// The catalogue is searched once here, and the answer is then passed along with each node instead
// of being looked up again.
ImposeIterator::ImposeIterator(TreeNode* root, Impose& run, const AttributeTemplate& catalogue)
    : TreeIteratorDFS(root), run_(run), dateTime_(IsDateTimeChosenForImpose(catalogue))
{}

void ImposeIterator::Visit()
{
    run_.ImposeNode(*GetCurrent(), dateTime_);
}

int RunImpose(ImposeDocument* document, const ImposeSettingsEditor& edit)
{
    return RunImpose(document, edit, SystemImposeFileAccess());
}

int RunImpose(ImposeDocument* document, const ImposeSettingsEditor& edit, ImposeFileAccess& access)
{
    if (document == nullptr || document->Template == nullptr) {
        ShowMessageBox(ErrorCaption, NoDocument);
        return 1;
    }
    if (document->InspectionKind == InspectionKinds::Outlook) {
        ShowMessageBox(ErrorCaption, OutlookRefused);
        return 1;
    }
    // An empty editor function counts as Cancel. The editor has to finish before the run is built,
    // because the run reads the choices left in the template and the settings.
    if (!edit || edit(*document->Template, document->View) != IdOk)
        return 1;
    try {
        // Nothing is called on the object afterwards: when the constructor returns, the files are
        // written and the closing box has been answered.
        const Impose run(*document, access);
    } catch (const Exception& exception) {
        // A document without a tree has nothing to write: told as the run's problem.
        ShowMessageBox(ErrorCaption, exception.Message());
        return 1;
    }
    return 0;
}
