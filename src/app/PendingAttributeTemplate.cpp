/*
 * Defines one program-wide pointer, null at start, which owns nothing.
 */
#include "app/PendingAttributeTemplate.h"

AttributeTemplate* PendingAttributeTemplate = nullptr;
