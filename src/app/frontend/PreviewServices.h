// The Anchor's services of the older front end: making its one window (after the filter
// prompts), inspecting the current folder again, the imports of the Work folder's fixed files and
// handing a result to the preview list.
#pragma once

#include <cstdint>

class CPreviewWindow;
class InspectionResult;

// 1 when the window was made (it is then the Anchor's owner and preview window); 0 when one
// exists already, which is left as it is.
int32_t CreatePreviewWindow();
// The question of the pre-, respectively post-inspection filter set earlier (loaded from its
// file first when only the file is known): kept, or dropped with its file.
void PromptPreInspectionFilter();
void PromptPostInspectionFilter();
// A folder inspection of the current folder; the result waits in the pending result.
void InspectFolderAgain();
// The Excel import of Qdx.xlsx, the XML import of Qdx.xml in the Work folder: 1 imported (the
// inspection kind is then 3, respectively 4), 0 failed (after its box).
int32_t ImportExcelFile();
int32_t ImportXmlFile();
// PreviewListView::ShowRoot of the preview list; 0 without one.
int32_t ForwardToPreviewView(InspectionResult* root, int32_t flag);
// A copy of the result (of that inspection kind) becomes the front end's first held result and
// is shown: the front end opened over a result window starts with what that window shows, and the
// window may close while the front end runs.
void ShowResultCopy(const InspectionResult& result, int32_t inspectionKind);

// The front-end window, or null.
CPreviewWindow* ThePreviewWindow();
// Destroys the front-end window when there is one (the program's exit).
void DestroyPreviewWindow();
