// What the program writes to standard output as it starts: the welcome banner and the start time.
#pragma once

void PrintWelcomeBanner();
// "\nNow: <short date>, <time>\n\n" in the user's formats.
void PrintStartTime();
