/*
 * Collects the five summary values from an inspection's attributes, matching names without regard
 * to case.
 */
#include "merrowbind/views/InspectionSummary.h"

#include "merrowbind/xml/ModuleConvention.h"

namespace merrowbind::views {

bool InspectionSummary::Complete() const
{
    return !date.empty() && !time.empty() && !folder.empty() && !folders.empty() && !files.empty();
}

void InspectionSummary::Read(const platform::xml::XmlNode& inspection)
{
    for (const platform::xml::Attribute& a : inspection.Attributes()) {
        const std::string name = xml::ToUpperAscii(a.name);
        if (name == "DATE")
            date = a.value;
        else if (name == "TIME")
            time = a.value;
        else if (name == "FOLDER")
            folder = a.value;
        else if (name == "NOOFFOLDERSINSPECTED")
            folders = a.value;
        else if (name == "NOOFFILESINSPECTED")
            files = a.value;
        // An empty value counts as not set, so reading then goes on. The test follows the store,
        // which means an object that is already full would take at most the first attribute; use a
        // fresh one per inspection.
        if (Complete())
            return;
    }
}

} // namespace merrowbind::views
