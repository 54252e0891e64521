#include "app/commands/ImposeCommand.h"

#include "app/documents/AppServices.h"
#include "app/documents/CQuiddexDoc.h"
#include "model/results/InspectionResult.h"
#include "operations/impose/Impose.h"
#include "operations/impose/dialogs/CImposeSettingsDialog.h"
#include "settings/Anchor.h"
#include "settings/ComInitialization.h"

int RunDocumentImpose(CQuiddexDoc* document)
{
    if (document == nullptr)
        return RunImpose(nullptr, EditImposeSettings);
    // The catalogue outlives the modal run whatever happens to the windows meanwhile.
    const CountedRef<AttributeTemplate> catalogue = document->Template;
    ImposeDocument target;
    target.InspectionKind = document->InspectionKind;
    target.Template = catalogue.Get();
    target.Root = document->GetResult() != nullptr ? document->GetResult()->GetRoot() : nullptr;
    target.View = GetActiveView();
    target.Settings = &TheAnchor->Impose;
    target.StartCom = ComStartOf(TheAnchor->VerboseCom);
    if (TheAnchor->Impose.OpenLogAfterImpose)
        target.LogToOpen = TheAnchor->Folders.ExceptionLogPath;
    const int result = RunImpose(&target, EditImposeSettings);
    if (result == 0) {
        // Files not wholly written keep their marks: the document stays modified for them.
        document->SetModifiedFlag(target.Modified);
        document->SetTitle();
    }
    return result;
}
