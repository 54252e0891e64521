// Statistics: each node adds its counts and sizes into its parent once its own subtree is done.
#include <cstdio>
#include <string>

#include "model/kinds/FileKind.h"
#include "model/attributes/PropertyIds.h"
#include "model/tree/TreeNodeImpl.h"
#include "shared/log/TraceOutput.h"

void TreeNodeImpl::PropagateStatistics()
{
    TreeNode* parent = GetParent();
    if (!parent)
        return;
    if (parent->HasProperty(FILE_COUNT))
        AddFileCount();
    if (parent->HasProperty(FOLDER_COUNT))
        AddFolderCount();
    if (parent->HasProperty(FILE_SIZE))
        AddSize();
    if (parent->HasProperty(MAIL_COUNT))
        AddMailCount();
    const bool mailItem = GetAttributes() && GetAttributes()->GetKind() == FileKind::Mail;
    if (parent->HasProperty(MAIL_NO_ATTACHMENTS) && !mailItem)
        AddAttachmentCount();
    if (parent->HasProperty(MAIL_FOLDER_COUNT))
        AddMailFolderCount();
}

void TreeNodeImpl::PropagateFileStatistics()
{
    AddFileCount();
    AddFolderCount();
    AddSize();
}

void TreeNodeImpl::PropagateMailStatistics()
{
    AddSize();
    AddMailCount();
    TraceNodeName(GetName());
    AddAttachmentCount();
    AddMailFolderCount();
}

void LeafNode::ResetStatistics()
{
    ResetNumber(FILE_COUNT);
    ResetNumber(FOLDER_COUNT);
}

void LeafNode::AddFileCount() { AddToParent(FILE_COUNT, 1); }

void LeafNode::AddSize() { AddToParent(FILE_SIZE, OwnNumber(FILE_SIZE)); }

void LeafNode::AddAttachmentCount()
{
    if (!GetAttributes() || GetAttributes()->GetKind() != FileKind::Mail)
        AddToParent(MAIL_NO_ATTACHMENTS, 1);
}

void MailNode::ResetStatistics()
{
    ResetNumber(MAIL_COUNT);
    ResetNumber(MAIL_NO_ATTACHMENTS);
    // The size holds the mail's own bytes, which no pass can recount, so only the contents' share goes.
    if (contentSize_ != 0 && HasProperty(FILE_SIZE)) {
        const int64_t own = OwnNumber(FILE_SIZE) - contentSize_;
        SetProperty(FILE_SIZE, &own);
    }
    contentSize_ = 0;
}

void MailNode::AddSize()
{
    // Every child has added its size by now.
    contentSize_ = HasProperty(FILE_SIZE) ? SumChildSizes() : 0;
    AddToParent(FILE_SIZE, OwnNumber(FILE_SIZE));
}

void MailNode::AddMailCount() { AddToParent(MAIL_COUNT, OwnNumber(MAIL_COUNT) + 1); }

void MailNode::AddAttachmentCount() { AddToParent(MAIL_NO_ATTACHMENTS, OwnNumber(MAIL_NO_ATTACHMENTS)); }

void FolderNode::ResetStatistics()
{
    for (int32_t id : {FILE_COUNT, FOLDER_COUNT, FILE_SIZE, MAIL_COUNT, MAIL_NO_ATTACHMENTS, MAIL_FOLDER_COUNT})
        ResetNumber(id);
}

void FolderNode::AddFileCount() { AddToParent(FILE_COUNT, OwnNumber(FILE_COUNT)); }

void FolderNode::AddFolderCount() { AddToParent(FOLDER_COUNT, OwnNumber(FOLDER_COUNT) + 1); }

void FolderNode::AddSize() { AddToParent(FILE_SIZE, OwnNumber(FILE_SIZE)); }

void FolderNode::AddMailFolderCount() { AddToParent(MAIL_FOLDER_COUNT, OwnNumber(MAIL_FOLDER_COUNT) + 1); }

void FolderNode::AddMailCount() { AddToParent(MAIL_COUNT, OwnNumber(MAIL_COUNT)); }

void FolderNode::AddAttachmentCount() { AddToParent(MAIL_NO_ATTACHMENTS, OwnNumber(MAIL_NO_ATTACHMENTS)); }
