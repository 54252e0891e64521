/*
 * Turns the group boxes of a dialog into a list of levels and uses it to build a new tree of
 * folders holding clones of the source's leaves. RunGrouping lets the editor callback supply the
 * levels and trims, then GroupLeaves walks the source once and has Grouper place each unflagged
 * leaf. Placing only gathers folders and leaves in PendingFolder objects; Grouper::Link afterwards
 * makes the sibling links in one pass. The source tree is only read, but it must stay unchanged
 * until Link has run, because named leaves are cloned there.
 */
#include "operations/grouping/Grouping.h"

#include "model/objects/FileAttributesFactory.h"
#include "model/attributes/FileAttributesParams.h"
#include "model/kinds/FileKind.h"
#include "model/attributes/PropertyIds.h"
#include "model/values/PropertyType.h"
#include "model/values/TextPropertyValue.h"
#include "operations/grouping/ChildOrder.h"
#include "shared/boxes/MessageBoxes.h"
#include "shared/boxes/ProgressWindow.h"
#include "shared/base/TextUtilities.h"

#include <algorithm>

bool GroupLevels::AddLevel(std::unique_ptr<GroupLevel>& level)
{
    // On refusal the pointer is not moved from, so the caller still owns the level.
    // BuildGroupLevels relies on the null test to pass over a bucket that could not be made.
    if (!level || GetLevelCount() >= capacity_)
        return false;
    levels_.push_back(std::move(level));
    return true;
}

std::string GroupLevels::DefaultName() const
{
    std::string name;
    for (const auto& level : levels_)
        name += level->GetLevelName();
    return name;
}

std::vector<std::pair<int32_t, std::string>> GroupAttributeChoices(AttributeTemplate& catalogue)
{
    std::vector<std::pair<int32_t, std::string>> choices;
    std::vector<std::pair<int32_t, std::string>> others;
    // Selected attributes come first and keep the order of the selection list; the rest follow
    // sorted.
    for (AttributeTemplateNode* node = catalogue.GetSelectedHead(); node != nullptr; node = node->GetNextSelected())
        choices.emplace_back(node->GetDefinition().GetId(), node->GetDefinition().GetDisplayName());
    for (AttributeTemplateIterator walk(catalogue); walk.GetNode() != nullptr; walk.Next()) {
        const AttributeDefinition& definition = walk.GetNode()->GetDefinition();
        if (!catalogue.IsSelected(definition.GetId()))
            others.emplace_back(definition.GetId(), definition.GetDisplayName());
    }
    // Pairs compare by id first, so the display name matters only between equal ids.
    std::sort(others.begin(), others.end());
    choices.insert(choices.end(), others.begin(), others.end());
    return choices;
}

bool HasBucketRefinement(uint32_t type)
{
    return type == PropertyType::Int64 || type == PropertyType::Text || type == PropertyType::Date
        || type == PropertyType::Time;
}

std::optional<std::string_view> CheckGroupBoxes(const GroupBoxes& boxes)
{
    if (boxes[0].PropertyId < 0)
        return "The group specification is not valid. First group must be selected.";
    bool gap = false;
    // An empty box is fine as long as no filled one follows: boxes 0 and 2 filled with 1 empty
    // sets gap at 1 and fails at 2.
    for (const GroupBox& box : boxes) {
        if (box.PropertyId < 0)
            gap = true;
        else if (gap)
            return "The group specification is not valid. Make sure that the group by boxes are sequentially filled "
                   "up.";
    }
    return std::nullopt;
}

namespace {

std::vector<int32_t> DateLevelsOf(const BucketSpec& spec)
{
    std::vector<int32_t> levels;
    // The first 0 ends the list, so levels 6, 9, 0 give two entries and anything behind a 0 is
    // ignored.
    for (int32_t level : spec.DateLevels) {
        if (level == 0)
            break;
        levels.push_back(level);
    }
    return levels;
}

bool IsDateSpec(const GroupBox& box)
{
    return box.Spec && box.Spec->Type == PropertyType::Date;
}

} // namespace

std::unique_ptr<GroupLevels> BuildGroupLevels(AttributeTemplate* catalogue, const GroupBoxes& boxes,
                                              std::string_view nameText)
{
    // The capacity has to be known before any level is added, since AddLevel refuses levels beyond
    // it. A date box counts once for each of its levels: a plain box and a date box with three
    // levels need 4.
    std::size_t used = 0;
    int capacity = 0;
    while (used < boxes.size() && boxes[used].PropertyId >= 0) {
        capacity += IsDateSpec(boxes[used]) ? static_cast<int>(DateLevelsOf(*boxes[used].Spec).size()) : 1;
        ++used;
    }
    auto grouping = std::make_unique<GroupLevels>(capacity);
    for (std::size_t index = 0; index < used; ++index) {
        const GroupBox& box = boxes[index];
        if (IsDateSpec(box)) {
            // A date box becomes one nested level per date level. Each is made from this copy with
            // its own SubType, so the caller's box is not changed.
            BucketSpec spec = *box.Spec;
            for (int32_t level : DateLevelsOf(*box.Spec)) {
                spec.SubType = level;
                auto made = CreateBucket(catalogue, box.PropertyId, box.Descending, &spec);
                grouping->AddLevel(made);
            }
            continue;
        }
        auto made = CreateBucket(catalogue, box.PropertyId, box.Descending, box.Spec ? &*box.Spec : nullptr);
        grouping->AddLevel(made);
    }
    // The text is cut to 300 characters before trimming, and a name of nothing but blanks falls
    // back to the joined level names.
    std::string name(nameText.substr(0, 300));
    TrimLeft(name);
    TrimRight(name);
    grouping->SetName(name.empty() ? grouping->DefaultName() : name);
    return grouping;
}

namespace {

// A grouped folder while it is being built: its folders in the level's order and its leaves
// with their name keys, taken once; the links are made once at the end.
struct PendingFolder {
    // Not owning: it points into made, or for the root at the tree GroupLeaves holds, where made
    // stays empty. It remains usable after made has been released to the parent.
    TreeNode* node = nullptr;
    OwnedTree made; // the folder, until it is linked under its parent
    FolderKey key;
    std::vector<std::unique_ptr<PendingFolder>> folders;
    // A leaf without a name sorts before every named one, and keeps walk order among them.
    std::vector<OwnedTree> nameless;
    // Holds pointers to the source leaves with their sort keys; the clones come into being when
    // Link runs.
    OrderedChildren leaves;
};

class Grouper {
public:
    Grouper(const GroupLevels& grouping, const GroupTrims& trims, const KindSettings& folders)
        : grouping_(grouping), trims_(trims), folders_(folders)
    {}

    // Goes down one folder per level, making those not there yet. A leaf without attributes skips
    // the levels and lands directly in the root.
    void PlaceNode(PendingFolder& root, const TreeNode& leaf)
    {
        FATFile* attributes = leaf.GetAttributes();
        PendingFolder* parent = &root;
        for (int index = 0; index < grouping_.GetLevelCount() && attributes != nullptr; ++index) {
            GroupLevel& level = grouping_.GetLevel(index);
            parent = &FindOrMake(*parent, level, PresentValue(level, *attributes), folders_);
        }
        // Only a leaf with a FILE_NAME value can be ordered by name; others are cloned at once and
        // kept in walk order.
        if (attributes != nullptr && attributes->GetValue(FILE_NAME) != nullptr)
            parent->leaves.AddClone(leaf, NodeKind::Leaf, leaf.GetName());
        else
            parent->nameless.push_back(OwnedTree(leaf.Clone(false).Release()));
    }

    // Folders first, in their order; leaves by FILE_NAME, equal names in walk order.
    static void Link(PendingFolder& folder)
    {
        // This must come before anything is prepended: LinkUnder merges in bulk only while the
        // container has no children, and otherwise adds them one at a time.
        folder.leaves.LinkUnder(*folder.node);
        // A leaf without attributes sorts before one with them.
        std::stable_partition(folder.nameless.begin(), folder.nameless.end(),
                              [](const OwnedTree& leaf) { return leaf->GetAttributes() == nullptr; });
        TreeNode* first = folder.node->GetFirstChild();
        // Sets only the parent and next links. The previous links across the prepended nodes are
        // left to the RelinkSiblings call in GroupLeaves.
        const auto prepend = [&](TreeNode* child) {
            child->SetParent(folder.node);
            child->SetNext(first);
            first = child;
        };
        // Prepending from the back keeps the order: for N1, N2 before leaf L, N2 goes in first,
        // then N1, giving N1, N2, L. The folders below are handled the same way and so end up in
        // front of everything.
        for (auto leaf = folder.nameless.rbegin(); leaf != folder.nameless.rend(); ++leaf)
            prepend(leaf->Release());
        for (auto& child : folder.folders)
            Link(*child);
        for (auto child = folder.folders.rbegin(); child != folder.folders.rend(); ++child)
            prepend((*child)->made.Release());
        folder.node->SetFirstChild(first);
    }

private:
    // Answers null for a missing value and for one whose text is blank, so both are looked up with
    // a null value and share a folder. Trimming works on the scratch text only; the value returned
    // is the untrimmed one.
    const PropertyValue* PresentValue(const GroupLevel& level, const FATFile& attributes)
    {
        if (!level.HasValue(attributes))
            return nullptr;
        const PropertyValue* value = level.GetValue(attributes);
        if (value == nullptr)
            return nullptr;
        if (const TextPropertyValue* text = AsTextValue(value))
            text_.assign(text->Value().View()); // reuses the room of the last text
        else
            text_ = value->GetText(false);
        if (trims_.Left)
            TrimLeft(text_);
        if (trims_.Right)
            TrimRight(text_);
        if (trims_.Middle)
            TrimAndCollapse(text_);
        // Text made only of spaces counts as blank even with every trim switched off.
        return text_.find_first_not_of(' ') == std::string::npos ? nullptr : value;
    }

    // The folders stand in the level's order, so the first one the value does not sort after is
    // its folder or the place of a new one.
    static PendingFolder& FindOrMake(PendingFolder& parent, GroupLevel& level, const PropertyValue* value,
                                     const KindSettings& settings)
    {
        // A null value gets a key too, so leaves lacking the attribute are grouped like any
        // others.
        const BucketKey key = level.MakeKey(value);
        auto& folders = parent.folders;
        auto at = std::partition_point(folders.begin(), folders.end(),
                                       [&](const auto& folder) { return level.Compare(folder->key, key) > 0; });
        // The search may stop at a folder that merely sorts later. With folders A and C and value
        // B it stops at C, the keys differ, and the new folder goes in before C, which keeps the
        // order the next search depends on.
        if (at != folders.end() && level.Compare((*at)->key, key) == 0)
            return **at;
        auto made = std::make_unique<PendingFolder>();
        made->made = OwnedTree(level.MakeVirtualFolder(value, settings).Release());
        made->node = made->made.Get();
        // The key is taken from the finished folder node, so the node has to be made first.
        made->key = level.MakeFolderKey(*made->node);
        // Inserting shifts only the owning pointers, so a PendingFolder keeps its address and
        // references to it stay valid.
        return **folders.insert(at, std::move(made));
    }

    const GroupLevels& grouping_;
    const GroupTrims& trims_;
    const KindSettings& folders_;
    std::string text_;
};

OwnedTree MakeGroupRoot(AttributeTemplate* catalogue, const KindSettings& folders, std::string_view name)
{
    FileAttributesParams params;
    params.Settings = &folders;
    params.Template = catalogue;
    params.Kind = FileKind::VirtualFolder;
    params.VirtualFolderName = name;
    params.BucketKind = 1;
    return OwnedTree(CreateTreeNode(NodeKind::Folder, CreateFileAttributes(params)).Release());
}

int CountNodes(TreeNode* root)
{
    int count = 0;
    // An explicit stack keeps a deep tree from using up the call stack.
    std::vector<TreeNode*> stack{root};
    while (!stack.empty()) {
        TreeNode* node = stack.back();
        stack.pop_back();
        // A flagged node is not counted itself, but its children are still visited.
        if (node->GetFlag() == 0)
            ++count;
        for (TreeNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext())
            stack.push_back(child);
    }
    return count;
}

// Pre-order, children in their order: the walk order equal names keep.
template <typename Visit>
void WalkPreOrder(TreeNode* root, Visit visit)
{
    std::vector<TreeNode*> stack{root};
    std::vector<TreeNode*> children;
    while (!stack.empty()) {
        TreeNode* node = stack.back();
        stack.pop_back();
        visit(*node);
        children.clear();
        for (TreeNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext())
            children.push_back(child);
        // Pushed in reverse so that the first child is on top: for a, b, c the next node is a, and
        // all of a's descendants come before b.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
}

} // namespace

OwnedTree GroupLeaves(TreeNode* source, AttributeTemplate* catalogue, const KindSettings& folders,
                      const GroupLevels& grouping, const GroupTrims& trims, WindowHandle progressOwner)
{
    OwnedTree grouped = MakeGroupRoot(catalogue, folders, grouping.GetName());
    if (!grouped)
        return grouped;
    // The root entry borrows its node; grouped keeps ownership, and a null source yields just this
    // empty root.
    PendingFolder root;
    root.node = grouped.Get();
    {
        ProgressWindow progress(progressOwner, "Grouping Data");
        if (source != nullptr) {
            progress.SetRange(0, CountNodes(source));
            progress.SetStep(1);
            progress.StepIt();
            Grouper grouper(grouping, trims, folders);
            WalkPreOrder(source, [&](TreeNode& node) {
                // Skipping a node here does not stop the walk, so leaves below folders and flagged
                // nodes are still reached.
                if (node.GetKind() != NodeKind::Leaf || node.GetFlag() != 0)
                    return;
                grouper.PlaceNode(root, node);
                progress.StepIt();
            });
            // Must run after the whole walk and while the source still exists; until then no
            // folder or leaf is attached to the root node.
            Grouper::Link(root);
        }
    }
    // Needs the complete tree, since Link leaves sibling links partly set.
    grouped->RelinkSiblings();
    return grouped;
}

OwnedTree RunGrouping(TreeNode* root, AttributeTemplate* catalogue, const KindSettings& folders, WindowHandle owner,
                      const GroupEditor& edit)
{
    if (root == nullptr || catalogue == nullptr) {
        ShowMessageBox("Group", "No inspection result is found. Please inspect before Grouping.", nullptr);
        return {};
    }
    std::optional<GroupingChoices> choices = edit(*catalogue, owner);
    // A cancelled editor or one that gives no levels ends quietly with an empty tree and no
    // message.
    if (!choices || !choices->Grouping)
        return {};
    OwnedTree grouped = GroupLeaves(root, catalogue, folders, *choices->Grouping, choices->Trims, owner);
    ShowMessageBox("Group By Attribute", "Grouping Completed Successfully.\r\nPress OK To See The Grouped View", owner);
    return grouped;
}
