/*
 * Turns the exception being handled into a number and a description, words that pair for the user,
 * and takes lines of text apart. CaughtFailure supplies the Failure that RunTimeErrorText puts
 * into words. The two readers keep no state and work on their argument alone.
 */
#include "merrowbind/database/ClassConvention.h"

#include "platform/office/dao/DaoError.h"

#include <limits>

namespace merrowbind::database {

Failure CaughtFailure()
{
    try {
        // Rethrowing lets the handlers below sort the exception by type; with none in flight, a
        // bare throw ends the program through std::terminate.
        throw;
    } catch (const platform::dao::DaoError& e) {
        return {e.Number(), e.what()};
    } catch (...) {
        return xml::CurrentFailure();
    }
}

std::string RunTimeErrorText(const Failure& failure)
{
    return "VB Runtime Error :-\r\nError Code = " + std::to_string(failure.number)
        + "\r\nError Description = " + failure.description;
}

void ShowBox(std::string_view text, platform::box::Icon icon)
{
    platform::box::MessageBox(text, "", icon);
}

std::vector<std::string> SplitCommaFields(std::string_view line)
{
    // The line "a,""b""",c gives the two fields a,"b" and c. An empty line gives one empty field,
    // and a trailing comma adds an empty last one.
    std::vector<std::string> fields;
    size_t at = 0;
    while (true) {
        std::string field;
        if (at < line.size() && line[at] == '"') {
            for (++at; at < line.size(); ++at) {
                if (line[at] != '"') {
                    field += line[at];
                } else if (at + 1 < line.size() && line[at + 1] == '"') {
                    field += '"';
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
            // Whatever stands between the closing quote and the comma belongs to the field.
            const size_t comma = line.find(',', at);
            field += line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
            at = comma;
        } else {
            const size_t comma = line.find(',', at);
            field = line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
            at = comma;
        }
        fields.push_back(std::move(field));
        if (at == std::string_view::npos)
            return fields;
        ++at;
    }
}

int64_t LeadingInteger(std::string_view text)
{
    size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos)
        return 0;
    bool negative = false;
    if (text[at] == '-' || text[at] == '+')
        negative = text[at++] == '-';
    int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const int digit = text[at] - '0';
        // Tested before the multiplication, since signed overflow is undefined: after
        // 922337203685477580 a digit 7 still fits and an 8 throws. The sign is applied last, so
        // the lowest int64_t throws too.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10)
            throw xml::RunTimeError(xml::ErrOverflow);
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

} // namespace merrowbind::database
