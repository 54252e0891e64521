// The exportable attributes in export order, each with whether it is chosen for export.
#pragma once

#include "model/exportfields/ExportField.h"
#include "shared/base/Base.h"
#include "shared/base/OwnedPtr.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class ExportMaster : public Base {
public:
    // Room of the custom list; nothing in the program adds a custom field.
    static constexpr std::size_t MaxCustomFields = 500;

    // One field per row of the export's attribute table, in id order; chosen are the fields whose
    // state is "shown": FILE_NAME, DO_IMPOSE, INDEX_TAG, TREE_PATH and INSPECTION_ID.
    ExportMaster();

    // The cursor goes to the first field, which is returned.
    ExportField* GetFirstField();
    // The field after the cursor; null after the last one.
    ExportField* GetNextField();
    // The field with that index, or null outside 0 .. Count - 1.
    ExportField* GetField(int32_t index) const;
    // The first standard field whose display name equals the text without regard to case.
    ExportField* FindFieldByDisplayName(std::string_view displayName) const;
    // ValueWidth := 0 on every text field.
    void ResetTextWidths();
    void DeleteCustomFields();

    int32_t Count = 0;
    std::vector<OwnedPtr<ExportField>> Fields;
    std::vector<OwnedPtr<ExportField>> CustomFields;

private:
    std::optional<std::size_t> cursor_;
};
