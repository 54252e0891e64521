// One indirect object read where the file's cross-reference puts it: "N G obj", the object and
// "endobj", or a stream dictionary, "stream" and an end of line, as many bytes as its /Length
// says, "endstream" and "endobj". Anything else there is not sound.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/pdf/FileBytes.h"
#include "platform/pdf/SyntaxObjects.h"

namespace platform::pdf {

struct IndirectObject {
    ObjectId id;
    SyntaxObject object; // a stream's dictionary for a stream
    bool isStream = false;
    std::string data; // a stream's bytes as written
};

// The object at `offset`, which must be `expected` where one is given (else any but object 0).
// `lengthOf` gives the value of a stream length written as a reference; none: such a length is not
// sound.
IndirectObject ReadIndirectObject(FileBytes& file, std::int64_t offset, std::optional<ObjectId> expected,
                                  const std::function<std::int64_t(ObjectId)>& lengthOf);

} // namespace platform::pdf
