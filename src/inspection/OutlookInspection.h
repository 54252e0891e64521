// The Outlook inspection: turns a mail folder of the mail profile (or of a personal-folders file
// attached for the time of the inspection), with its subfolders, mails and attachments, into a
// result tree, and optionally downloads every mail and attachment below the Work folder.
// Everything is reached by late binding on "Outlook.Application" and "MAPI.Session". It reads and
// sets the settings of its inputs alone.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/kinds/KindSettings.h"
#include "platform/com/ComPtr.h"
#include "platform/fs/FindRecord.h"
#include "platform/mail/objects/OutlookAutomation.h"
#include "settings/InspectionInputs.h"
#include "shared/base/Base.h"
#include "shared/boxes/UserInterface.h"

class AttributeTemplate;
class InfoBox;
class PrivateWorkFolder;
class TreeNode;

// The owner of this inspection's message boxes.
extern WindowHandle OutlookMessageOwner;

// The command File > Inspect > Outlook, its boxes owned by `owner`: the catalogue of the new
// pending result, or null when there is none.
AttributeTemplate* InspectOutlook(const OutlookInspectionInputs& inputs, WindowHandle owner);
// The Home folder must exist and the Work folder must exist or be made.
bool CheckOutlookFolders(const FolderSettings& folders);

class OutlookInspection : public Base {
public:
    using IDispatch = platform::com::IDispatch;

    explicit OutlookInspection(const OutlookInspectionInputs& inputs);
    ~OutlookInspection() override;
    OutlookInspection(const OutlookInspection&) = delete;
    OutlookInspection& operator=(const OutlookInspection&) = delete;

    // Starting: false (with its box) when the application or its namespace is missing.
    bool StartOutlook();
    // After the mail profile folder changed: a new application over it, its default folder
    // chosen and the attached file let go. False (with its box) as StartOutlook.
    bool ReopenProfile();
    void LogonCdo();
    bool HasSecurityUpdate();

    // Folder choice, used by the browse dialog.
    bool SelectDefaultFolder();
    bool PickFolder();
    // False (with its box) when the file cannot be attached or was open already.
    bool AttachPstFile(const std::string& path);
    void DetachPstFile();
    void ResetToDefaultFolder();
    const std::string& DisplayPath() const { return displayPath_; }
    const std::string& ParentChain() const { return parentChain_; }
    const std::string& PersonalFoldersFile() const { return personalFoldersFile_; }
    void SetPersonalFoldersFile(std::string path) { personalFoldersFile_ = std::move(path); }
    bool HasAttachedFile() const { return addedStoreIndex_ != 0; }
    // Whether the last AttachPstFile failed because the profile had the file open already.
    bool LastAttachWasOpenAlready() const { return openAlready_; }

    void Prepare();
    // Walks the chosen folder; throws Exception on Stop.
    void Run();
    void HandleAbort();
    // Marks the catalogue handed over to the next document and gives it.
    AttributeTemplate* HandOverTemplate();

    // The summary shown at the end.
    std::string FormatSummary() const;

    // Downloads (public for the dialogs' tests and the walk alike).
    void SetDownloadFolder(std::string_view path, bool raw);
    bool CreateDownloadFolder();
    void SaveMail(IDispatch& item, std::string_view name);
    static bool ConvertTextToHtml(const std::string& textFile, const std::string& htmlFile);

private:
    bool ConnectOutlook();
    void AdoptFolder(platform::com::ComPtr<IDispatch> folder);
    void BuildParentPath(IDispatch& folder);
    void ComposeDisplayPath();
    int32_t GetStoreCount();
    platform::com::ComPtr<IDispatch> StoreFolder(int32_t index);
    bool InspectMailFolder(TreeNode& parent, IDispatch& folder, bool chosen, const std::string& path);
    void InspectItem(TreeNode& parent, IDispatch& items, int32_t index, int32_t& attachments, const std::string& path);
    void ExtractMailHeaders(TreeNode& parent, IDispatch& item, int32_t& attachments, const std::string& path,
                            int depth);
    void InspectAttachment(TreeNode& mailNode, IDispatch& attachments, int32_t index, const std::string& mailPath,
                           int depth);
    bool InspectEmbeddedMail(TreeNode& mailNode, const std::string& saved, const std::string& mailPath, int depth);
    void InspectSubfolders(TreeNode& parent, IDispatch& folder, const std::string& path);
    void UpdateProgress(const std::string& path, const std::string& subject);
    void LogDownloadError(const std::string& path);
    void ShowOutlookBox(std::string_view text) const;

    const OutlookInspectionInputs inputs_;
    // The mail objects are this program's own: creatable while an inspection lives.
    platform::mail::MailRegistrations registrations_ = platform::mail::RegisterMailClasses();
    int32_t addedStoreIndex_ = 0;
    bool openAlready_ = false;
    std::string entryId_;
    bool downloadAllowed_ = false;
    platform::com::ComPtr<IDispatch> app_;
    platform::com::ComPtr<IDispatch> namespace_;
    platform::com::ComPtr<IDispatch> session_;
    platform::com::ComPtr<IDispatch> folder_;
    std::string personalFoldersFile_;
    std::string parentChain_;
    std::string folderName_;
    std::string displayPath_;
    std::string downloadRoot_;
    std::string downloadFolder_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> errorLog_{nullptr, &std::fclose};
    int32_t defaultItemType_ = 0;
    int32_t subfolderCount_ = 0;
    int32_t mailCount_ = 0;
    int32_t mailAttachmentCount_ = 0;
    int32_t otherAttachmentCount_ = 0;
    int32_t copyCount_ = 0; // names the temporary copies' folders
    std::unique_ptr<InfoBox> progress_;
    std::unique_ptr<PrivateWorkFolder> scratch_;
    AttributeTemplate* template_;
    const KindSettings kindSettings_; // what the run's attribute objects read
    bool handedOver_ = false;
    bool comStarted_ = false;
};
