/*
 * Defines the destructor of Base out of line, with the default body.
 */
#include "shared/Base.h"

Base::~Base() = default;
