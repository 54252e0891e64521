// What the store fuzz targets do with a store they could read: walk every folder and load every
// message; a message that cannot be read is MailError, anything else is a fault.
#pragma once

#include "platform/mail/objects/MailError.h"
#include "platform/mail/store/MailStore.h"

namespace mail_fuzz {

inline void LoadEveryMessage(const platform::mail::MailFolder& folder, int depth = 0)
{
    if (depth > 64)
        return;
    for (const auto& message : folder.messages) {
        try {
            (void)message->Load();
        } catch (const platform::mail::MailError&) {
        }
    }
    for (const auto& child : folder.children)
        LoadEveryMessage(*child, depth + 1);
}

} // namespace mail_fuzz
