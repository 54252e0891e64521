// The summary of one inspection as the folder view shows it.
#pragma once

#include <string>

#include "platform/xml/XmlNode.h"

namespace merrowbind::views {

// The five summary values of the folder view's "Inspection" element.
struct InspectionSummary {
    std::string date, time, folder, folders, files;
    bool Complete() const;
    // Takes the values of the element's attributes, in order, until all five are set.
    void Read(const platform::xml::XmlNode& inspection);
};

} // namespace merrowbind::views
