/*
 * Holds the catalogue that a finished inspection leaves for the next document's constructor.
 */
#include "app/shell/PendingAttributeTemplate.h"

AttributeTemplate* PendingAttributeTemplate = nullptr;
