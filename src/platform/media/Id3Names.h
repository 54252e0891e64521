// ID3v2 frames under the names media players give the same attributes in ASF files.
#pragma once

#include <string>
#include <string_view>

namespace platform::media::detail {

// The player's name of a frame (four-letter id), or empty when the frame has none. Text frames of the
// user's own (TXXX) are named by their description, and comments and lyrics only count without one.
std::string_view PlayerNameOfFrame(std::string_view frameId);

// The frame that holds a player's name in an ID3v2.4 tag; empty when the name needs a TXXX frame.
std::string_view FrameOfPlayerName(std::string_view name);

} // namespace platform::media::detail
