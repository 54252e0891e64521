// While one lives, the share of its input a reader in the layers reports read
// (platform/box/ReadShare.h) moves a progress window's bar from the bottom of its range to the
// top: the open of a large workbook shows how far it is. One lives at a time.
#pragma once

#include "platform/box/ReadShare.h"

class ProgressWindow;

class ReadShareBar {
public:
    // The bar's range is set here; it starts at its bottom.
    explicit ReadShareBar(ProgressWindow& window);
    ~ReadShareBar();
    ReadShareBar(const ReadShareBar&) = delete;
    ReadShareBar& operator=(const ReadShareBar&) = delete;

    static constexpr int Positions = 1000;

private:
    static void OnShare(double share);
    void MoveTo(double share);

    ProgressWindow& window_;
    int shown_ = 0;
    platform::box::ReadShareFunction previous_;
};
