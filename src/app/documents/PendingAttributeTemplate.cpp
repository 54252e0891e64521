/*
 * Defines the shared pointer, which is null at program start.
 */
#include "app/documents/PendingAttributeTemplate.h"

AttributeTemplate* PendingAttributeTemplate = nullptr;
