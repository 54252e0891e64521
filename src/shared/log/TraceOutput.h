// The node names the statistics passes trace on standard output, one per line. A walk of a large
// tree names every node, so the lines are gathered and written in large blocks, not one by one.
#pragma once

#include <cstdio>
#include <string_view>

// Appends "\n" and the name to the trace; written out when the buffer is full or flushed.
void TraceNodeName(std::string_view name);
// Writes what the trace holds to standard output (also done at exit).
void FlushTrace();
// Sends the trace to `stream` (not owned; null: standard output) from here on, after writing
// out what was gathered; gives the stream used before. Benchmarks send it to /dev/null.
std::FILE* SetTraceStream(std::FILE* stream);
