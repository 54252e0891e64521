#include "Base.h"

Base::~Base() = default;
