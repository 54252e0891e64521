/*
 * Prints a banner framed in stars, and the current date and time in the default locale's formats,
 * to standard output.
 */
#include "app/shell/StartupReports.h"

#include <QDateTime>
#include <QLocale>
#include <cstdio>
#include <string>

namespace {

constexpr int BannerWidth = 74;
constexpr const char* Frame = "*******";

void FramedLine(const std::string& text)
{
    // The seven stars on each side take 14 of the 74 columns and leave 60. "Version 1.3" has 11
    // characters, so left is 49 / 2 = 24 and right is 25: an odd blank goes to the right. Text
    // must not exceed 60 characters, or the widths turn negative and printf pads by their absolute
    // value.
    const int inner = BannerWidth - 14;
    const int left = (inner - static_cast<int>(text.size())) / 2;
    const int right = inner - left - static_cast<int>(text.size());
    std::printf("%s%*s%s%*s%s\n", Frame, left, "", text.c_str(), right, "", Frame);
}

void StarLine()
{
    std::printf("%s\n", std::string(BannerWidth, '*').c_str());
}

} // namespace

void PrintWelcomeBanner()
{
    StarLine();
    StarLine();
    FramedLine("Welcome to Quiddex");
    FramedLine("");
    FramedLine("Version 1.3");
    FramedLine("");
    FramedLine("Inspects folders and mail stores into result views,");
    FramedLine("edits and imposes their attributes, exports them.");
    FramedLine("");
    FramedLine("All rights reserved by the Quiddex developers.");
    StarLine();
    StarLine();
    std::printf("\n");
}

void PrintStartTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    std::printf("\nNow: %s, ", locale.toString(now.date(), QLocale::ShortFormat).toUtf8().constData());
    std::printf("%s\n\n", locale.toString(now.time(), QLocale::LongFormat).toUtf8().constData());
    // Output to a pipe or a file is buffered in blocks, so without this the text could appear much
    // later.
    std::fflush(stdout);
}
