/*
 * Builds the result tree for a walk and hands it over when finished. A walk takes a catalogue and
 * a root, then adds nodes that are either made on the spot or made ahead by helpers and only
 * linked in later. Nodes stay in owning pointers until a parent takes them, so a failure on the
 * way frees them. At the end the root is wrapped into a result, which becomes the pending one.
 */
#include "inspection/InspectionTree.h"

#include "settings/InspectionInputs.h"
#include "inspection/FileAttributeKind.h"
#include "model/results/InspectionParameters.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/digests/FileReadAhead.h"
#include "model/kinds/FileSignature.h"
#include "model/kinds/MadeAhead.h"
#include "model/objects/FileAttributesFactory.h"
#include "model/results/InspectionResult.h"
#include "model/tree/TreeNode.h"
#include "model/values/TextPropertyValue.h"
#include "platform/fs/Path.h"
#include "shared/log/Exception.h"

#include <memory>
#include <utility>

namespace {

OwnedPtr<FATFile> NewAttributes(AttributeTemplate* catalogue, const KindSettings& settings, int32_t kind,
                                const std::string& path, const platform::fs::FindRecord* record,
                                const SharedText* folderLocation = nullptr)
{
    FileAttributesParams params;
    params.Settings = &settings;
    params.FolderLocation = folderLocation;
    params.Template = catalogue;
    params.Kind = kind;
    params.FindData = record;
    params.Path = path;
    // Only these two kinds get the document path; for the others the field keeps its default.
    if (kind == FileKind::PDFFile || kind == FileKind::WMFFile)
        params.DocumentPath = path;
    return CreateFileAttributes(params);
}

TreeNode* AddNode(TreeNode& parent, int32_t nodeKind, OwnedPtr<FATFile> attributes)
{
    if (!attributes)
        return nullptr;
    OwnedPtr<TreeNode> node = CreateTreeNode(nodeKind, std::move(attributes));
    if (!node)
        return nullptr;
    // From here the parent owns the node; the plain pointer returned is for the caller's use only.
    TreeNode* added = node.Release();
    parent.AddChild(added);
    return added;
}

// A file's location begins with its folder's, which the file then holds instead of a copy: the
// heap of a node stays the same however deep it lies. A folder keeps its own whole location, as
// its entries' look-ups and its tree path read it.
const SharedText* LocationOf(const TreeNode& node)
{
    const FATFile* attributes = node.GetAttributes();
    const TextPropertyValue* location = attributes ? AsTextValue(attributes->GetValue(FILE_LOCATION)) : nullptr;
    return location ? &location->Value() : nullptr;
}

} // namespace

AttributeTemplate* NewInspectionTemplate()
{
    // The caller's reference keeps the catalogue alive while no attribute object holds it yet, and
    // must be matched by one DropInspectionTemplate.
    auto* catalogue = new AttributeTemplate("Default Template");
    catalogue->AddReference();
    return catalogue;
}

void DropInspectionTemplate(AttributeTemplate* catalogue)
{
    RefCounted::DropReference(catalogue);
}

OwnedTree NewInspectedFolder(AttributeTemplate* catalogue, const KindSettings& settings, const std::string& path,
                             const platform::fs::FindRecord* record)
{
    OwnedPtr<TreeNode> node =
        CreateTreeNode(NodeKind::Folder, NewAttributes(catalogue, settings, FileKind::SimpleFile, path, record));
    // A missing root is fatal, unlike a missing child, for which AddNode answers null: without a
    // root there is nothing to add to.
    if (!node)
        throw Exception("Failed to create the inspected folder's node", ExceptionSeverity::Fatal, "Inspect", __LINE__);
    return OwnedTree(node.Release());
}

TreeNode* AddFolderNode(TreeNode& parent, AttributeTemplate* catalogue, const KindSettings& settings,
                        const std::string& path, const platform::fs::FindRecord& entry)
{
    return AddNode(parent, NodeKind::Folder, NewAttributes(catalogue, settings, FileKind::SimpleFile, path, &entry));
}

TreeNode* AddFolderNodeAt(TreeNode& parent, AttributeTemplate* catalogue, const KindSettings& settings,
                          const std::string& path, const platform::fs::FindRecord& entry, const SharedText& location)
{
    return AddNode(parent, NodeKind::Folder,
                   NewAttributes(catalogue, settings, FileKind::SimpleFile, path, &entry, &location));
}

// A document's attributes look at its content, which the helper that read it does (see
// MakeFileAhead); a plain file's come from its record alone, a link's from its record and a look
// at its target. The catalogue is only read here, while the walk's documents may add custom
// definitions to it: those go to the ends of the bucket chains, and the fixed definitions a file
// stores head theirs, so a look-up never reaches them.
void MakeEntriesAhead(const EntriesAheadPlan& plan, const std::string& folder,
                      std::span<const platform::fs::FindRecord> records, EntriesAhead& into)
{
    // Set only once, so the files share the text the caller already put there, if any, instead of
    // a second copy.
    if (into.location.IsNull())
        into.location = SharedText(folder);
    // Clearing first frees nodes left from an earlier use; resizing then gives one null slot per
    // record. For a folder, a plain file and a link the slots end as null, a node, and a node or
    // null.
    into.nodes.clear();
    into.nodes.resize(records.size());
    std::string path;
    for (std::size_t at = 0; at < records.size(); ++at) {
        const platform::fs::FindRecord& entry = records[at];
        if ((entry.attributes & platform::fs::AttributeDirectory) != 0)
            continue;
        const int32_t kind = CreatableFileAttributeKind(ChooseFileAttributeKind(entry.name, plan.executionMode));
        const bool link = (entry.attributes & platform::fs::AttributeSymbolicLink) != 0;
        // Everything that needs its content read is left null here. The one exception is a
        // compound file that counts as no document by its record.
        if (kind != FileKind::SimpleFile
            && !(kind == FileKind::CompoundFile && PassedOverAsNoDocument(entry, plan.refusalsReported)))
            continue;
        // One buffer serves all entries, which spares an allocation per path.
        platform::fs::JoinPathInto(path, folder, entry.name);
        if (kind == FileKind::SimpleFile && !link) {
            into.nodes[at] = CreateTreeNode(
                NodeKind::Leaf, NewAttributes(plan.catalogue, *plan.settings, kind, path, &entry, &into.location));
            continue;
        }
        // A link to a volume's root would tell the walk's sink its label: the walk makes it.
        MadeAhead made;
        // The node is created while `made` is in scope, so that `made` can tell afterwards whether
        // the result may be used.
        OwnedPtr<TreeNode> node = CreateTreeNode(
            NodeKind::Leaf, NewAttributes(plan.catalogue, *plan.settings, kind, path, &entry, &into.location));
        // A slot has room for a node but not for a finishing step. A link that needs one is
        // therefore dropped here and made again by the walk.
        if (made.Usable() && !made.TakeFinish())
            into.nodes[at] = std::move(node);
    }
}

std::unique_ptr<FileMadeAhead> MakeFileAhead(const EntriesAheadPlan& plan, int32_t kind, const std::string& path,
                                             const platform::fs::FindRecord& entry, const SharedText& location,
                                             const FileReadAhead& file)
{
    // Both objects must exist before the attributes are created: the first puts the data already
    // read in place of the file's own reads, the second gathers what has to wait for the walk.
    const FileReadAheadUse use(&file);
    MadeAhead made;
    auto ahead = std::make_unique<FileMadeAhead>();
    ahead->node =
        CreateTreeNode(NodeKind::Leaf, NewAttributes(plan.catalogue, *plan.settings, kind, path, &entry, &location));
    // Unlike in MakeEntriesAhead, a finishing step is no obstacle: it is kept beside the node
    // until Finished runs it.
    ahead->finish = made.TakeFinish();
    if (!made.Usable() || !ahead->node)
        return nullptr;
    return ahead;
}

OwnedPtr<TreeNode> FileMadeAhead::Finished()
{
    // The step is taken out before it is called, so it cannot run twice, even if it throws. It
    // runs before the node is handed out, thus before the walk can link it.
    if (finish)
        std::exchange(finish, {})();
    return std::move(node);
}

TreeNode* AddMadeNode(TreeNode& parent, OwnedPtr<TreeNode> node)
{
    if (!node)
        return nullptr;
    TreeNode* added = node.Release();
    parent.AddChild(added);
    return added;
}

TreeNode* AddFileNode(TreeNode& parent, AttributeTemplate* catalogue, const KindSettings& settings, int32_t kind,
                      const std::string& path, const platform::fs::FindRecord& entry)
{
    // The location is borrowed from the parent's attributes, so the parent must already carry its
    // own. A parent without a text location gives null, and the file gets no shared location.
    return AddNode(parent, NodeKind::Leaf, NewAttributes(catalogue, settings, kind, path, &entry, LocationOf(parent)));
}

bool DropBlankFolder(TreeNode& node)
{
    // The root has no parent and therefore stays even when empty. A folder that lost its last
    // subfolder this way counts as blank itself when asked afterwards, so children must be settled
    // before their parent.
    if (node.GetParent() == nullptr || !node.HasNoChildren())
        return false;
    node.Unlink();
    DeleteTree(&node);
    return true;
}

void HandOverFileSystemResult(TreeNode* root, const ResultSettings& settings, const InspectionHandOver& handOver)
{
    OwnedPtr<InspectionResult> result = NewFileSystemInspectionResult(root, ResultOrigin::Inspection, settings);
    // Completed before the hand-over, because HandOverResult copies the parameters and later
    // changes would not reach that copy.
    result->CompleteWalkedStatistics();
    HandOverResult(std::move(result), handOver);
}

void HandOverResult(OwnedPtr<InspectionResult> result, const InspectionHandOver& handOver)
{
    // The current parameters are a copy of their own, so they don't depend on how long the pending
    // result lives. They are taken before the result is released; a result without parameters
    // leaves the earlier ones in place. The result itself must not be null.
    if (const InspectionParameters* parameters = result->GetParameters())
        handOver.CurrentParameters.Reset(std::make_unique<InspectionParameters>(*parameters).release());
    handOver.PendingResult.Reset(result.Release());
}

PendingCounts PendingResultCounts(const InspectionHandOver& handOver)
{
    PendingCounts counts;
    const InspectionResult* result = handOver.PendingResult.Get();
    // Both totals stay 0 when no result is pending or it has no parameters.
    if (const InspectionParameters* parameters = result != nullptr ? result->GetParameters() : nullptr) {
        counts.folders = parameters->GetFolderTotal();
        counts.files = parameters->GetFileTotal();
    }
    return counts;
}
