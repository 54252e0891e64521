// The model's settings bound to the settings records: the work takes them from the records it was
// handed at the command's edge and passes them into the model, which reads nothing else.
#pragma once

#include "model/kinds/KindSettings.h"
#include "model/results/ExportParametersSettings.h"
#include "model/results/ResultSettings.h"
#include "settings/records/FolderSettings.h"
#include "settings/records/InspectionSettings.h"
#include "settings/records/MailSettings.h"

class Anchor;

// The export parameters file's view of the records; it refers to them, so it lives no longer.
ExportParametersSettings ExportParametersSettingsOf(const FolderSettings& folders, const InspectionSettings& inspection,
                                                    const MailSettings& mail);

// A result's settings: the current inspection id and what its parameters record. Without the mail
// record (a folder inspection) a mail result records no attachment scan and no download.
ResultSettings ResultSettingsOf(const FolderSettings& folders, const InspectionSettings& inspection);
ResultSettings ResultSettingsOf(const FolderSettings& folders, const InspectionSettings& inspection,
                                const MailSettings& mail);
ResultSettings ResultSettingsOf(const Anchor& anchor);

// What the kinds read as an inspection makes them: the current inspection id, the digests chosen,
// the PDF boxes, the Work folder, the volume label the inspection keeps and the start of the object
// services. The label goes into `inspection`, which must outlive the settings.
KindSettings KindSettingsOf(InspectionSettings& inspection, const FolderSettings& folders, bool verboseCom);
