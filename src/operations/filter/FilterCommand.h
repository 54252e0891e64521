// The command flows of Data > Filter and Data > Search. Each runs its dialog through the editor
// the caller passes (the windowed program's Qt dialog, a test's script) and returns the root of a
// new tree, which the caller opens as a derived result; none when nothing is to be opened.
#pragma once

#include "model/attributes/AttributeTemplate.h"
#include "model/tree/TreeNode.h"
#include "model/tree/WalkPieces.h"
#include "operations/filter/Filter.h"
#include "shared/boxes/UserInterface.h"

#include <cstddef>
#include <functional>
#include <memory>

// The dialog: edits the filter over the catalogue and answers IDOK (1) or anything else.
using FilterEditor = std::function<int(Filter& filter, AttributeTemplate& catalogue, WindowHandle owner)>;

// A document's filter, kept by the document from its first filtering on.
using DocumentFilterSlot = std::unique_ptr<Filter, void (*)(Filter*)>;
DocumentFilterSlot MakeDocumentFilter();

// Filters the document's tree with its filter, edited first by the Filter dialog. `owner` parents
// the dialog and the notice. The tree is read on up to `threads` threads; the copy is the same
// for any number.
OwnedTree RunDocumentFilter(TreeNode* root, AttributeTemplate* catalogue, DocumentFilterSlot* documentFilter,
                            WindowHandle owner, const FilterEditor& edit, std::size_t threads = WalkThreads());

// Collects, under a new "Search Results" folder (whose object reads `folders`), clones of every node
// that meets all the conditions of the Search dialog; the tree is read on up to `threads` threads,
// with the same results and trace for any number.
OwnedTree RunSearch(TreeNode* root, AttributeTemplate* catalogue, const KindSettings& folders, WindowHandle owner,
                    const FilterEditor& edit, std::size_t threads = WalkThreads());
