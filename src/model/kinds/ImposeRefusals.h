// Files an impose run left as they were because their writer cannot write them in their own form
// (an ID3v2.2 tag, a frame that would be lost): the run's closing box names them and says why, so
// that the user need not find them in the exception log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Notes the refusal's text, which names the file and the reason.
void NoteImposeRefusal(std::string_view text);
// The refusals noted since the last call, in order, and forgets them.
std::vector<std::string> TakeImposeRefusals();
