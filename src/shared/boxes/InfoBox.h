// The progress box of the long walks: a title, two text lines and a Stop button. The walk calls
// Update once per step; that is the only place where a click on Stop is noticed. The box closes
// with the object, on every path out of the walk.
#pragma once

#include "shared/base/Base.h"
#include "shared/boxes/UserInterface.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class InfoBox : public Base {
public:
    // Update's answers.
    static constexpr int Continue = 1;
    static constexpr int StopPressed = 2;

    InfoBox(std::string_view title, std::string_view stopCaption);
    ~InfoBox() override;
    InfoBox(const InfoBox&) = delete;
    InfoBox& operator=(const InfoBox&) = delete;

    void HideStopButton();

    // 2 when the user pressed Stop since the last update (the texts then stay as they were), else 1
    // after showing the lines given. A second line also restores the Stop caption and the first line
    // shown last. Throws Exception "Failed to Set InfoBox Title" (NOTE) when a line is refused.
    int Update(std::optional<std::string_view> firstLine, std::optional<std::string_view> secondLine);

private:
    void SetLine(bool first, std::string_view text);

    std::string stopCaption;
    std::unique_ptr<ProgressBox> box;
    std::string lastFirstLine;
};
