/*
 * Holds the out-of-line definition of the root class's virtual destructor.
 */
#include "shared/base/Base.h"

Base::~Base() = default;
