#pragma once
// The pictures the progress sign and the timed message box show: twelve
// frames of a busy indicator drawn in code, so the program needs no picture
// files, and the desktop's own pictures of the message kinds.

#include <vector>

#include "forms/Control.h"

namespace startup_pictures {

// Frame i (0..11) of the busy indicator has its bright dot at position i.
std::vector<forms::Picture> BusyFrames();

enum class MessageKind { Stop, Information, Question, Exclamation, Notice };
forms::Picture MessagePicture(MessageKind kind);
// The timed message box's own window icon.
forms::Picture MessageWindowIcon();

}  // namespace startup_pictures
