// The attribute object of one mail of an Outlook inspection (kind 8), read once in its
// constructor by late binding on the mail item and, with a CDO session, on the matching CDO
// message. Nothing is ever written back.
#pragma once

#include <string>
#include <string_view>

#include "model/kinds/FATFile.h"
#include "model/mail/MailSlots.h"

namespace platform::com {
class IDispatch;
}

class FATMail : public FATFile {
public:
    // Without a mail item the object holds only the internal ids 196-199.
    FATMail(AttributeTemplate* catalogue, const KindSettings& settings, platform::com::IDispatch* session,
            platform::com::IDispatch* mailItem, std::string_view name, std::string_view location);
    // The imports' empty form: both storages, empty.
    FATMail(AttributeTemplate* catalogue, const KindSettings& settings);
    ~FATMail() override;

    OwnedPtr<FATFile> Clone() const override;
    // Impose is the base's: nothing of a mail is written back.
    std::string_view GetClassName() const override;
    int32_t GetKind() const override;
    bool CanHold(int32_t id) const override;
    bool Has(int32_t id) const override;
    uint32_t GetStorageSize() const override;
    ValueSlot& GetSlot(int32_t id) override;

    // A mail's body is kept up to this many characters.
    static constexpr std::size_t BodyLength = 5000;

protected:
    FATMail(const FATMail& source);

private:
    void ReadMailProperties(platform::com::IDispatch& mailItem, platform::com::IDispatch* session,
                            std::string_view workFolder);
    void ReadSentOn(platform::com::IDispatch& mailItem);
    void ReadTexts(platform::com::IDispatch& mailItem);
    void ReadFirstRecipient(platform::com::IDispatch& mailItem);
    void ReadSender(platform::com::IDispatch& mailItem, platform::com::IDispatch* cdoMessage);
    void ReadSenderFromTextCopy(platform::com::IDispatch& mailItem, std::string_view workFolder);

    MailSlots<MAIL_COUNT, 13> slots_;
};

// The address a saved text form of a mail names as its sender (the bracketed address of its
// first such line, else a "From: " line's rest before the "To:" line); empty when none.
std::string ScanSenderAddress(std::FILE* file);
