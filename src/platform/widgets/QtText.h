// The program's texts are UTF-8; Qt's are UTF-16. These two cross the line.
#pragma once

#include <QString>
#include <string>
#include <string_view>

inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}
