// The modeless notice window ("... Please Wait") shown while a long step runs; it disappears with
// the object. Where no window can be shown, its texts go to the message hook.
#pragma once

#include "shared/base/Base.h"
#include "shared/boxes/UserInterface.h"

#include <memory>
#include <string_view>

class MsgInfo : public Base {
public:
    explicit MsgInfo(WindowHandle owner = nullptr);
    ~MsgInfo() override;
    MsgInfo(const MsgInfo&) = delete;
    MsgInfo& operator=(const MsgInfo&) = delete;

    // Throws Exception "Failed to Set MsgInfo Title" (NOTE) when the window refuses the text.
    void SetText(std::string_view text);

private:
    std::unique_ptr<NoticeWindow> window;
};
