// What both imports take at the command's edge, and what they do with the tree they rebuilt: the
// hand-over as the pending result, into the place the command gives.
#pragma once

#include "model/results/ResultSettings.h"
#include "model/tree/TreeNode.h"
#include "settings/HeldObject.h"
#include "shared/boxes/UserInterface.h"

#include <cstdint>
#include <string>

class InspectionResult;

// Where an import leaves its result and the result's kind, for the next document window.
struct ImportedResultPlace {
    HeldObject<InspectionResult>& Result;
    int32_t& InspectionKind;
};

// What an import takes from the settings, once, at the command's edge.
struct ImportContext {
    ImportedResultPlace Into;
    // The timing files go below its Export/ folder, where the XML library's masters lie too.
    std::string HomeFolder;
    // Where the XML import's intermediate text files lie.
    std::string WorkFolder;
    // Owns the progress bar and the boxes of the outcome.
    WindowHandle Owner = nullptr;
    // The object services started for the run tell so in a box.
    bool VerboseCom = false;
    // The id the new objects carry and the result's parameters.
    ResultSettings Result{};
};

// Wraps the tree as a file-system (kind 1) or Outlook (any other kind) result of the origin,
// computes its statistics and leaves it in the context's place with its kind.
void HandOverImportedResult(OwnedTree tree, int32_t inspectionKind, int32_t origin, const ImportContext& context);
