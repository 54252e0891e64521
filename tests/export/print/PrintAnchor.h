// The export test result over an Anchor, seen through a result view, with fixed screen metrics
// (96 pixels per inch, a character cell of 8 x 16) so page sizes need neither a display nor fonts.
#pragma once

#include "export/ExportAnchor.h"
#include "export/TreeRowsView.h"
#include "export/print/InspectionPrint.h"
#include "model/exportfields/ExportMaster.h"
#include "platform/print/ScreenMetrics.h"

class PrintAnchorTest : public ExportAnchorTest {
protected:
    void SetUp() override
    {
        ExportAnchorTest::SetUp();
        previousMetrics = platform::print::SetScreenMetrics(&metrics);
        BuildResult();
        ShowRows(1);
    }
    void TearDown() override
    {
        platform::print::SetScreenMetrics(previousMetrics);
        HoldPreviewView(nullptr);
        ExportAnchorTest::TearDown();
    }

    // The result's rows, repeated `copies` times.
    void ShowRows(int32_t copies)
    {
        view = new TreeRowsView(result->GetRoot(), copies);
        HoldPreviewView(std::unique_ptr<PreviewView>(view));
    }
    // The row position of the node of that name.
    int32_t RowOf(const std::string& name) const
    {
        const auto items = view->GetItems();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->GetName() == name)
                return static_cast<int32_t>(i);
        return -1;
    }
    std::unique_ptr<InspectionPrint> NewJob()
    {
        return InspectionPrint::FromSettings(anchor->Print, *anchor->ExportMaster, ShownPreviewView());
    }
    void Export(int32_t id) { anchor->ExportMaster->GetField(id)->Flags |= ExportFieldFlag::Chosen; }

    platform::print::FixedScreenMetrics metrics{96, 96, {8, 16}};
    platform::print::ScreenMetrics* previousMetrics = nullptr;
    TreeRowsView* view = nullptr;
};
