/*
 * Provides the front end's single state, created at first use.
 */
#include "app/frontend/FrontEndState.h"

FrontEndState& TheFrontEndState()
{
    static FrontEndState state;
    return state;
}
