/*
 * Translates the settings records into the narrower structures the model takes, so the model does
 * not depend on the Anchor. The overloads of ResultSettingsOf build on each other: the Anchor form
 * passes its three records to the mail form, which extends the folder form. KindSettingsOf also
 * supplies two callables, through which the model acts on the inspection record and starts COM.
 */
#include "settings/ModelSettingsOf.h"

#include "settings/Anchor.h"
#include "settings/ComInitialization.h"

ExportParametersSettings ExportParametersSettingsOf(const FolderSettings& folders, const InspectionSettings& inspection,
                                                    const MailSettings& mail)
{
    return ExportParametersSettings{.HomeFolder = folders.HomeFolder,
                                    .CurrentFolder = inspection.CurrentFolder,
                                    .TraversalMode = inspection.TraversalMode,
                                    .AllFilesChecked = inspection.AllFilesChecked,
                                    .OutlookFolderPath = mail.OutlookFolderPath,
                                    .OutlookTraversalMode = mail.OutlookTraversalMode,
                                    .ChosenExtensions = inspection.ChosenExtensions};
}

ResultSettings ResultSettingsOf(const FolderSettings& folders, const InspectionSettings& inspection)
{
    return ResultSettings{.InspectionId = inspection.InspectionId,
                          .HomeFolder = folders.HomeFolder,
                          .TraversalMode = inspection.TraversalMode,
                          .AllFilesChecked = inspection.AllFilesChecked};
}

ResultSettings ResultSettingsOf(const FolderSettings& folders, const InspectionSettings& inspection,
                                const MailSettings& mail)
{
    // Starts from the folder form, so a field added there reaches mail results too; only the two
    // mail fields are set here.
    ResultSettings settings = ResultSettingsOf(folders, inspection);
    settings.AttachmentScan = mail.AttachmentScan;
    settings.MailDownload = mail.MailDownload;
    return settings;
}

ResultSettings ResultSettingsOf(const Anchor& anchor)
{
    return ResultSettingsOf(anchor.Folders, anchor.Inspection, anchor.Mail);
}

// The inspection record is not const because the label callback writes to it.
KindSettings KindSettingsOf(InspectionSettings& inspection, const FolderSettings& folders, bool verboseCom)
{
    return KindSettings{
        .InspectionId = inspection.InspectionId,
        .ComputeMd5 = inspection.ComputeMd5,
        .ComputeCrc = inspection.ComputeCrc,
        .SuppressPdfErrors = inspection.SuppressPdfErrors,
        .WorkFolder = folders.WorkFolder,
        .VolumeLabel = [&inspection](std::optional<std::string_view> label) { inspection.SetVolumeLabel(label); },
        .StartCom = ComStartOf(verboseCom)};
}
