// Tools > Impose... on one document (also the Yes of the close question): the impose run with the
// settings dialog, then the document's modified flag and title as the run left its files.
#pragma once

class CQuiddexDoc;

// 0 when a run took place, 1 otherwise; no document is told in the run's box.
int RunDocumentImpose(CQuiddexDoc* document);
