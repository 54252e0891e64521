// The statistics a node adds into its parent: counts and sizes of its subtree.
#pragma once

#include "shared/base/Base.h"

class NodeStatistics : public Base {
public:
    virtual void AddFileCount() = 0;
    virtual void AddFolderCount() = 0;
    virtual void AddSize() = 0;
    virtual void AddMailFolderCount() = 0;
    virtual void AddMailCount() = 0;
    virtual void AddAttachmentCount() = 0;
};
