// The steps of the Word export that lay out the document: header, footer, page, parameter
// block, bookmarks, data part and its font, append and save.
#include <cstdio>

#include "export/word/WordDocumentTexts.h"
#include "export/frame/ExportTextFiles.h"
#include "export/word/WordExporter.h"
#include "export/word/WordLabelLines.h"
#include "model/results/InspectionParameters.h"
#include "platform/fs/Path.h"
#include "platform/print/PageSetupConversion.h"
#include "shared/log/Exception.h"

using namespace platform::com;

namespace {

constexpr int32_t wdPrintView = 3;
constexpr int32_t wdSeekMainDocument = 0;
constexpr int32_t wdSeekCurrentPageHeader = 9;
constexpr int32_t wdSeekCurrentPageFooter = 10;
constexpr int32_t wdFieldNumPages = 26;
constexpr int32_t wdFieldPage = 33;
constexpr int32_t wdGoToBookmark = -1;
constexpr int32_t wdStory = 6;
constexpr int32_t wdExtend = 1;

} // namespace

bool WordExporter::IsLandscape() const
{
    return platform::print::ReadDeviceModeOrientation(settings_.Print.PageSetup.DeviceMode)
        == platform::print::DMORIENT_LANDSCAPE;
}

// Fetches window, pane and view afresh, then moves the selection into the asked part of the
// document. What is typed next goes there, so each writing step depends on the seek before it.
bool WordExporter::SeekView(int32_t view)
{
    return GetInto(WordMember::ActiveWindow, application_.Get(), window_)
        && GetInto(WordMember::ActivePane, window_.Get(), pane_) && GetInto(WordMember::View, pane_.Get(), view_)
        && Put(WordMember::SeekView, view_.Get(), Variant(view));
}

// Also refreshes selection_, through which the following TypeText calls write. The font is set
// before typing so that the new text takes it on.
bool WordExporter::SetHeaderFont()
{
    return GetInto(WordMember::Selection, application_.Get(), selection_)
        && GetInto(WordMember::Font, selection_.Get(), font_)
        && Put(WordMember::Name, font_.Get(), Variant(WordHeaderFontName))
        && Put(WordMember::Bold, font_.Get(), Variant(true)) && Put(WordMember::Italic, font_.Get(), Variant(true))
        && Put(WordMember::Size, font_.Get(), Variant(int32_t(12)))
        && Put(WordMember::Color, font_.Get(), Variant(WordHeaderColour));
}

// Types at selection_ as it was last fetched; the caller must have filled it.
bool WordExporter::TypeText(std::string_view text)
{
    return Method(WordMember::TypeText, selection_.Get(), {Variant(text)});
}

bool WordExporter::TypeParagraph()
{
    return Method(WordMember::TypeParagraph, selection_.Get());
}

bool WordExporter::WriteHeader()
{
    // Word can seek a header or footer only in print view, so the view type is set before
    // SeekView.
    if (!GetInto(WordMember::ActiveWindow, application_.Get(), window_)
        || !GetInto(WordMember::View, window_.Get(), view_)
        || !Put(WordMember::Type, view_.Get(), Variant(wdPrintView)))
        return false;
    return SeekView(wdSeekCurrentPageHeader) && SetHeaderFont() && TypeText(WordHeaderText(IsLandscape()));
}

// The Fields collection is fetched once and serves both footer fields. The range is fetched each
// time, because the typing in between has moved the insertion point.
bool WordExporter::AddField(int32_t type)
{
    return GetInto(WordMember::Selection, application_.Get(), selection_)
        && (fields_ || GetInto(WordMember::Fields, selection_.Get(), fields_))
        && GetInto(WordMember::Range, selection_.Get(), range_)
        && Method(WordMember::Add, fields_.Get(), {Variant(range_.Get()), Variant(type)});
}

bool WordExporter::WriteFooter()
{
    const bool landscape = IsLandscape();
    // Makes AddField take the collection from the footer's selection rather than reuse one held
    // from before.
    fields_.Reset();
    // The second line ends as "Page 2 of  7", with both numbers as fields that Word works out.
    // Without parameters the date and time are passed as empty texts.
    return SeekView(wdSeekCurrentPageFooter) && SetHeaderFont() && TypeText(WordFooterFirstLine(landscape))
        && TypeParagraph()
        && TypeText(WordFooterDateLine(landscape, parameters_ ? parameters_->GetDate() : "",
                                       parameters_ ? parameters_->GetTime() : ""))
        && TypeText("Page ") && AddField(wdFieldPage) && TypeText(" of  ") && AddField(wdFieldNumPages);
}

// Leaves the footer; without this the parameter block would be typed into it.
bool WordExporter::SeekMainDocument()
{
    return SeekView(wdSeekMainDocument);
}

bool WordExporter::SetupPage()
{
    if (!GetInto(WordMember::ActiveDocument, application_.Get(), activeDocument_)
        || !GetInto(WordMember::PageSetup, activeDocument_.Get(), pageSetup_))
        return false;
    const PageSetupRecord& page = settings_.Print.PageSetup;
    const int16_t field = platform::print::ReadDeviceModeOrientation(page.DeviceMode);
    // Page sizes and margins keep whole inches: 8500 by 11000 becomes 576 by 792 points, and a
    // margin of 1250 becomes 72.
    const auto points = [](int32_t thousandths) { return Variant(WholeInchPoints(thousandths)); };
    IDispatch* setup = pageSetup_.Get();
    // The device mode counts portrait as 1 and landscape as 2, Word as 0 and 1; an unset 0 stays
    // portrait. Orientation goes first because changing it makes Word swap width and height, which
    // would undo sizes set earlier.
    return Put(WordMember::Orientation, setup, Variant(int16_t(field == 0 ? 0 : field - 1)))
        && Put(WordMember::PageWidth, setup, points(page.PaperWidth))
        && Put(WordMember::PageHeight, setup, points(page.PaperHeight))
        && Put(WordMember::TopMargin, setup, points(page.Margins[1]))
        && Put(WordMember::BottomMargin, setup, points(page.Margins[3]))
        && Put(WordMember::LeftMargin, setup, points(page.Margins[0]))
        && Put(WordMember::RightMargin, setup, points(page.Margins[2]));
}

bool WordExporter::WriteParameterBlock()
{
    // Missing parameters end the export here, although the footer does without them.
    if (!parameters_ || !GetInto(WordMember::Selection, application_.Get(), selection_))
        return false;
    // The result's own id, as its rows, the workbook and the database carry it; the settings' has
    // moved on once the inspection ended.
    const WordParameterChoices choices{document_->InspectionKind, parameters_->GetInspectionId(),
                                       settings_.Inspection.TraversalMode, settings_.XmlExport.LocationOption,
                                       settings_.WordExport.ShowWordFileType};
    const std::vector<WordParameterLine> lines = WordParameterLines(*parameters_, choices);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!TypeText(lines[i].label) || !TypeText(lines[i].value))
            return false;
        const bool last = i + 1 == lines.size();
        // The marks after "Location Choice" and "Type Choice" may fail without ending the block.
        if (!TypeParagraph() && !last && lines[i].label != "Location Choice \t\t")
            return false;
    }
    // Its result is ignored, so a failure here does not stop the export.
    TypeParagraph(); // the closing empty paragraph
    return true;
}

// Marks the current selection, so the caller must first move to the place it wants. It also
// refreshes activeDocument_, which SaveDocument uses without fetching it again.
bool WordExporter::AddBookmark(std::string_view name)
{
    return GetInto(WordMember::ActiveDocument, application_.Get(), activeDocument_)
        && GetInto(WordMember::Bookmarks, activeDocument_.Get(), bookmarks_)
        && GetInto(WordMember::Selection, application_.Get(), selection_)
        && GetInto(WordMember::Range, selection_.Get(), range_)
        && Method(WordMember::Add, bookmarks_.Get(), {Variant(name), Variant(range_.Get())})
        && Put(WordMember::ShowHidden, bookmarks_.Get(), Variant(true));
}

bool WordExporter::InsertDataFile()
{
    // The file is written in full before Word is asked to read it. The visitor walks the tree and
    // is given this exporter and the open stream.
    WriteExportDataFile(settings_.Folders, [this](std::FILE* stream) {
        WordRowVisitor visitor(root_, this, stream);
        visitor.Run();
    });
    // Word reads the data file in a paragraph a beat.
    const BeatsAdvance inserting(bar_, rowsEnd_, share_.insert, ReckonDocumentShare(dataLines_).insert);
    const std::string folder = settings_.Folders.HomeFolder + "Export" + platform::fs::PathSeparator;
    // InsertFile gets a bare file name, which Word looks up in the folder set here. The three
    // false values stand for no conversion prompt, no link to the file and no attachment, so the
    // text becomes part of the document.
    return Method(WordMember::ChangeFileOpenDirectory, application_.Get(), {Variant(folder)})
        && GetInto(WordMember::Selection, application_.Get(), selection_)
        && Method(WordMember::InsertFile, selection_.Get(),
                  {Variant(settings_.Folders.ExportFileName), Variant(""), Variant(false), Variant(false),
                   Variant(false)});
}

bool WordExporter::GoToBookmark(std::string_view name)
{
    // GoTo takes what, which, count and name in that order. The two empty Variants hold the middle
    // places so that the name arrives as the fourth argument.
    return Method(WordMember::GoTo, selection_.Get(), {Variant(wdGoToBookmark), Variant(), Variant(), Variant(name)});
}

// Extending from "Param" to the end selects the data and leaves the parameter block's font alone.
// It has to run before an earlier document is put in front, while the text behind the mark is this
// export's alone.
bool WordExporter::FormatDataPart()
{
    return GoToBookmark("Param") && Method(WordMember::EndKey, selection_.Get(), {Variant(wdStory), Variant(wdExtend)})
        && SetSelectionFont(settings_.WordExport.WordFont.PointSize, false);
}

bool WordExporter::SetSelectionFont(int32_t sizeInTenths, bool underline)
{
    const FontChoice& font = settings_.WordExport.WordFont;
    if (!GetInto(WordMember::Selection, application_.Get(), selection_)
        || !GetInto(WordMember::Font, selection_.Get(), font_))
        return false;
    IDispatch* target = font_.Get();
    if (!Put(WordMember::Name, target, Variant(font.Font.FaceName))
        || !Put(WordMember::Size, target, Variant(int32_t(sizeInTenths / 10)))
        || !Put(WordMember::Bold, target, Variant(font.Font.Weight == 700))
        || !Put(WordMember::Italic, target, Variant(font.Font.Italic != 0))
        || !Put(WordMember::Underline, target, Variant(underline)))
        return false;
    // Colour 0 is not sent, so the text keeps the colour it has, and the step counts as done.
    return font.Colour == 0 || Put(WordMember::Color, target, Variant(static_cast<int32_t>(font.Colour)));
}

// Inserts the earlier document at the very start, so its pages come before the new export. It then
// goes to "ExportMark" and deletes that bookmark, leaving the selection there for the page break
// that FinishDocument inserts.
bool WordExporter::AppendExistingDocument(std::string_view path)
{
    if (!GetInto(WordMember::Selection, application_.Get(), selection_)
        || !Method(WordMember::HomeKey, selection_.Get(), {Variant(wdStory), Variant()})
        || !Method(WordMember::InsertFile, selection_.Get(),
                   {Variant(path), Variant(""), Variant(false), Variant(false), Variant(false)})
        || !GoToBookmark("ExportMark"))
        return false;
    // The bookmarks are taken from the selection, not from the document as in AddBookmark, so item
    // 1 is the first bookmark at the place just reached. Word counts items from 1.
    return GetInto(WordMember::Selection, application_.Get(), selection_)
        && GetInto(WordMember::Bookmarks, selection_.Get(), bookmarks_) &&
        [&] {
            Variant item;
            if (!Method(WordMember::Item, bookmarks_.Get(), {Variant(int32_t(1))}, &item))
                return false;
            // If Word returned no object, the holder is empty and the Delete below fails, which
            // fails the append.
            StoreObject(bookmarkItem_, item);
            return true;
        }()
        && Method(WordMember::Delete, bookmarkItem_.Get());
}

bool WordExporter::SaveDocument(std::string_view path)
{
    // Word writes the document out in a paragraph a beat.
    const BeatsAdvance saving(bar_, rowsEnd_ + share_.insert + share_.layOut, share_.save,
                              ReckonDocumentShare(dataLines_).save);
    Variant result;
    const bool saved =
        Method(WordMember::SaveAs, activeDocument_.Get(),
               {Variant(path), Variant(int32_t(0)), Variant(false), Variant(""), Variant(true), Variant(""),
                Variant(false), Variant(false), Variant(false), Variant(false), Variant(false)},
               &result);
    if (saved)
        StoreObject(saveResult_, result);
    return saved;
}
