// One dispatch id per member name across every class of the Word layer, so that a caller may
// look a name up once and use its id on whichever object of the layer it calls later.
#pragma once

#include "platform/com/Interfaces.h"

namespace platform::office::word::dispid {

using platform::com::DISPID;

inline constexpr DISPID ActiveDocument = 1;
inline constexpr DISPID Bold = 2;
inline constexpr DISPID Delete = 3;
inline constexpr DISPID Documents = 4;
inline constexpr DISPID EndKey = 5;
inline constexpr DISPID Font = 6;
inline constexpr DISPID Item = 7;
inline constexpr DISPID SaveAs = 8;
inline constexpr DISPID Selection = 9;
inline constexpr DISPID TypeParagraph = 10;
inline constexpr DISPID TypeText = 11;
inline constexpr DISPID Quit = 12;
inline constexpr DISPID Visible = 13;
inline constexpr DISPID Name = 14;
inline constexpr DISPID Size = 15;
inline constexpr DISPID Italic = 16;
inline constexpr DISPID Underline = 17;
inline constexpr DISPID Color = 18;
inline constexpr DISPID PageSetup = 19;
inline constexpr DISPID Orientation = 20;
inline constexpr DISPID PageHeight = 21;
inline constexpr DISPID PageWidth = 22;
inline constexpr DISPID TopMargin = 23;
inline constexpr DISPID BottomMargin = 24;
inline constexpr DISPID LeftMargin = 25;
inline constexpr DISPID RightMargin = 26;
inline constexpr DISPID Bookmarks = 27;
inline constexpr DISPID Add = 28;
inline constexpr DISPID Range = 29;
inline constexpr DISPID ShowHidden = 30;
inline constexpr DISPID HomeKey = 31;
inline constexpr DISPID InsertFile = 32;
inline constexpr DISPID GoTo = 33;
inline constexpr DISPID InsertBreak = 34;
inline constexpr DISPID DisplayAlerts = 35;
inline constexpr DISPID ActiveWindow = 36;
inline constexpr DISPID ActivePane = 37;
inline constexpr DISPID View = 38;
inline constexpr DISPID SeekView = 39;
inline constexpr DISPID Type = 40;
inline constexpr DISPID Application = 41;
inline constexpr DISPID Fields = 42;
inline constexpr DISPID ChangeFileOpenDirectory = 43;
inline constexpr DISPID Count = 44;
inline constexpr DISPID Start = 45;
inline constexpr DISPID End = 46;

} // namespace platform::office::word::dispid
