// The print job the Anchor points at while the Print dialog runs.
#pragma once

#include "shared/base/Base.h"

class PrintJob : public Base {
public:
    ~PrintJob() override = default;
};
