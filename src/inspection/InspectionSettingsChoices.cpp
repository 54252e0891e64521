/*
 * Defines the one shared set of choices, starting from the struct's defaults.
 */
#include "inspection/InspectionSettingsChoices.h"

InspectionSettingsChoices LastInspectionSettings;
