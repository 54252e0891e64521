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

void LeafNode::AddFileCount()
{
    AddToParent(FILE_COUNT, 1);
}

// A mail's size is its bytes as stored, which hold its attachments and embedded mails already:
// what lies below a mail adds nothing to it, so each byte counts once in every total above.
void TreeNodeImpl::AddSize()
{
    const TreeNode* parent = GetParent();
    if (!parent || parent->GetKind() != NodeKind::Mail)
        AddToParent(FILE_SIZE, OwnNumber(FILE_SIZE));
}

void LeafNode::AddAttachmentCount()
{
    if (!GetAttributes() || GetAttributes()->GetKind() != FileKind::Mail)
        AddToParent(MAIL_NO_ATTACHMENTS, 1);
}

void MailNode::ResetStatistics()
{
    ResetNumber(MAIL_COUNT);
    ResetNumber(MAIL_NO_ATTACHMENTS);
}

void MailNode::AddMailCount()
{
    AddToParent(MAIL_COUNT, OwnNumber(MAIL_COUNT) + 1);
}

void MailNode::AddAttachmentCount()
{
    AddToParent(MAIL_NO_ATTACHMENTS, OwnNumber(MAIL_NO_ATTACHMENTS));
}

void FolderNode::ResetStatistics()
{
    for (int32_t id : {FILE_COUNT, FOLDER_COUNT, FILE_SIZE, MAIL_COUNT, MAIL_NO_ATTACHMENTS, MAIL_FOLDER_COUNT})
        ResetNumber(id);
}

void FolderNode::AddFileCount()
{
    AddToParent(FILE_COUNT, OwnNumber(FILE_COUNT));
}

void FolderNode::AddFolderCount()
{
    AddToParent(FOLDER_COUNT, OwnNumber(FOLDER_COUNT) + 1);
}

void FolderNode::AddMailFolderCount()
{
    AddToParent(MAIL_FOLDER_COUNT, OwnNumber(MAIL_FOLDER_COUNT) + 1);
}

void FolderNode::AddMailCount()
{
    AddToParent(MAIL_COUNT, OwnNumber(MAIL_COUNT));
}

void FolderNode::AddAttachmentCount()
{
    AddToParent(MAIL_NO_ATTACHMENTS, OwnNumber(MAIL_NO_ATTACHMENTS));
}
