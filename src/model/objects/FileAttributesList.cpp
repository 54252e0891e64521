/*
 * Keeps counted attribute objects with new ones in front and walks them through a single shared
 * cursor, which First sets and Next moves.
 */
#include "model/objects/FileAttributesList.h"

#include "shared/log/Exception.h"

void FileAttributesList::AddHead(FATFile* attributes)
{
    if (attributes)
        entries_.emplace_front(attributes);
}

FATFile* FileAttributesList::Head()
{
    if (entries_.empty())
        return nullptr;
    head_ = entries_.begin();
    return (*head_)->Get();
}

FATFile* FileAttributesList::First()
{
    // The cursor is set on an empty list too, so Next then gives null instead of throwing.
    position_ = entries_.rbegin();
    return *position_ == entries_.rend() ? nullptr : (*position_)->Get();
}

FATFile* FileAttributesList::Next()
{
    if (!position_)
        throw Exception("No more data in List", ExceptionSeverity::Fatal, "FileAttributesList", 185);
    if (*position_ == entries_.rend())
        return nullptr;
    ++*position_;
    return *position_ == entries_.rend() ? nullptr : (*position_)->Get();
}

void FileAttributesList::Clear()
{
    head_.reset();
    position_.reset();
    entries_.clear();
}
