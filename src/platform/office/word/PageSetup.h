// The page of the document's one section, in points (written to the file as twips).
#pragma once

namespace platform::office::word {

struct PageSetup {
    double pageWidth = 612;
    double pageHeight = 792;
    double topMargin = 72;
    double bottomMargin = 72;
    double leftMargin = 90;
    double rightMargin = 90;
    bool landscape = false;
};

} // namespace platform::office::word
