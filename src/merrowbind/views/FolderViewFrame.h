// What the dynamic view's stylesheet and the plain folder page share: the header rows, the button
// row with the tree frame, and the closing lines.
#pragma once

#include "merrowbind/views/FolderViews.h"
#include "merrowbind/views/InspectionSummary.h"
#include "merrowbind/views/PageWriter.h"

namespace merrowbind::views {

enum class FolderViewKind { Stylesheet, PlainPage };

void WriteFolderHeaderRows(PageWriter& page, const InspectionSummary& summary, FolderViewKind kind);
void WriteFolderButtonRowAndFrame(PageWriter& page);
// From the end of the tree table to "</html>".
void WriteFolderClosing(PageWriter& page);

} // namespace merrowbind::views
