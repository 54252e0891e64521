// Tools > Impose...: writes the values edited in a result's list back onto the inspected files.
// The settings dialog chooses which attributes are written; then every marked file of the tree
// lets its attribute object write them. A file that is not wholly written keeps its mark, and the
// document stays modified, so that the user can try again or is asked again on closing.
#pragma once

#include "model/access/ComStart.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/tree/TreeIterator.h"
#include "model/tree/TreeNode.h"
#include "platform/fs/FullDisk.h"
#include "shared/base/Base.h"
#include "shared/boxes/ProgressWindow.h"
#include "shared/boxes/UserInterface.h"
#include "settings/records/ImposeSettings.h"

#include <functional>
#include <memory>
#include <string>

class ImposeFileAccess;

// What the run needs of a document, and what it tells back.
struct ImposeDocument {
    int32_t InspectionKind = 0;
    AttributeTemplate* Template = nullptr;
    TreeNode* Root = nullptr;
    // Parents the settings dialog and the progress bar.
    WindowHandle View = nullptr;
    // The impose settings, read once the settings dialog has been answered; none: their defaults.
    const ImposeSettings* Settings = nullptr;
    // Starts the object services for a PDF's document object; empty: the plain start.
    ComStart StartCom{};
    // Set by a run: whether files are still marked for impose (the document stays modified).
    bool Modified = false;
    // The exception log opened after a run with problems, when the settings ask for it; empty:
    // none is opened.
    std::string LogToOpen{};
};

// The settings dialog: IDOK (1) to run, anything else to cancel.
using ImposeSettingsEditor = std::function<int(AttributeTemplate& catalogue, WindowHandle owner)>;

// 0 when an impose run took place, 1 otherwise (no document, an Outlook result, Cancel, no root).
int RunImpose(ImposeDocument* document, const ImposeSettingsEditor& edit);
// The same over the given file-system calls.
int RunImpose(ImposeDocument* document, const ImposeSettingsEditor& edit, ImposeFileAccess& access);

// One run: the constructor does the whole work. Throws Exception "No Root Node Found" when the
// document has no tree.
class Impose : public Base {
public:
    Impose(ImposeDocument& document, ImposeFileAccess& access);
    ~Impose() override;
    Impose(const Impose&) = delete;
    Impose& operator=(const Impose&) = delete;

    // A file was not wholly written, or written with a warning: the log tells which.
    bool HasProblems() const { return problem_; }
    // Some files are still marked for impose.
    bool HasMarksLeft() const { return marksLeft_; }

    // The visit of one node of the walk.
    void ImposeNode(TreeNode& node, bool dateTimeChosen);

private:
    // Results whose files were never fingerprinted (imports) are written only when the user
    // agrees, asked once for all of them.
    bool ConfirmUnfingerprinted();
    void Finish();
    // A failed file with more than one name is told why it was refused.
    void TellOfHardLinks(std::string_view path);
    // The one box of a run that met a full (or read-only) file system.
    bool StoppedByFullDisk();

    platform::fs::FullDiskWatch fullDisk_;
    ImposeDocument& document_;
    ImposeFileAccess& access_;
    TreeNode* root_;
    std::unique_ptr<ProgressWindow> progress_;
    bool problem_ = false;
    bool marksLeft_ = false;
    bool writeUnfingerprinted_ = true;
    int32_t written_ = 0;
};

// Counts every node of the tree.
class ImposeCountIterator : public TreeIteratorDFS {
public:
    explicit ImposeCountIterator(TreeNode* root) : TreeIteratorDFS(root) {}
    void Visit() override { ++count_; }
    int32_t GetCount() const { return count_; }

private:
    int32_t count_ = 0;
};

// Any of the file's own dates and times (creation, access, modification) is chosen for impose.
bool IsDateTimeChosenForImpose(const AttributeTemplate& catalogue);

// Imposes every marked file of the tree.
class ImposeIterator : public TreeIteratorDFS {
public:
    ImposeIterator(TreeNode* root, Impose& run, const AttributeTemplate& catalogue);
    void Visit() override;

private:
    Impose& run_;
    bool dateTime_ = false;
};
