// The factories of attribute objects by kind.
#pragma once

#include "model/kinds/FATFile.h"
#include "model/attributes/FileAttributesParams.h"

// The class of the kind, built from the fields the kind reads; none (after the two messages on
// standard output) for a kind without a class or a constructor that fails.
OwnedPtr<FATFile> CreateFileAttributes(const FileAttributesParams& params);

// The imports' factory: the class of the kind built from the template alone. Kind 0 gives none
// quietly; kinds without an empty form give none after the two messages.
OwnedPtr<FATFile> CreateEmptyFileAttributes(int32_t kind, AttributeTemplate* catalogue, const KindSettings& settings);
