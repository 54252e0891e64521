/*
 * Answers the print code's questions about screen resolution and text size from Qt's primary
 * screen, or from metrics installed in its place. Without a GUI application or a screen,
 * resolution falls back to a fixed value and text measuring gives nothing.
 */
#include "platform/print/ScreenMetrics.h"

#include "platform/print/LogicalFontQt.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace platform::print {
namespace {

// Null means the Qt screen is used; an installed object must outlive its use here.
ScreenMetrics* installed = nullptr;

// Without a screen the desktop's usual resolution stands in.
constexpr int32_t FallbackDpi = 96;

const QScreen* PrimaryScreen()
{
    // The application is checked first because Qt has screens only once it exists.
    return QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
}

} // namespace

int32_t QtScreenMetrics::PixelsPerInchX() const
{
    const QScreen* screen = PrimaryScreen();
    // The cast drops any fraction, so 96.7 becomes 96.
    return screen ? static_cast<int32_t>(screen->logicalDotsPerInchX()) : FallbackDpi;
}

int32_t QtScreenMetrics::PixelsPerInchY() const
{
    const QScreen* screen = PrimaryScreen();
    return screen ? static_cast<int32_t>(screen->logicalDotsPerInchY()) : FallbackDpi;
}

std::optional<TextExtent> QtScreenMetrics::MeasureText(const LogicalFont& font, std::string_view text) const
{
    // Font metrics need a running GUI application, so this check must come before they are built.
    if (!PrimaryScreen())
        return std::nullopt;
    const QFontMetrics metrics(ToQFont(font));
    return TextExtent{metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))),
                      metrics.height()};
}

ScreenMetrics& TheScreenMetrics()
{
    static QtScreenMetrics screen;
    return installed ? *installed : screen;
}

ScreenMetrics* SetScreenMetrics(ScreenMetrics* metrics)
{
    ScreenMetrics* previous = installed;
    installed = metrics;
    return previous;
}

} // namespace platform::print
