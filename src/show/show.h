// The slide-show viewer: `show NAME` plays the list NAME.shw that prepshow
// wrote, in the current directory.
//
// For each record, in order: wait for a key press or for the record's delay
// (the list says when the picture appears), then clear the screen and put the
// picture, or lay it over the screen (its colours or-ed in), as the record
// says. Esc, during a wait, ends the show at once. After the last picture the
// show waits for a key.
//
// The graphics mode follows the size of the first picture that can be read:
// 640 x 350 in 16 colours, 640 x 480 in 16 colours or 640 x 200 in two. A
// picture of another size, a missing picture and a record the list cannot
// hold are each reported in one line on standard error and skipped.
//
// Exit status: 0 when every picture was shown; 1 when something was skipped,
// when the list cannot be read, holds no picture that can be shown, or
// graphics cannot start; 2 for a bad host option or a missing name.
#pragma once

#include <string>
#include <vector>

namespace vorn {

// The whole program from its own arguments (host options removed). Call after
// the platform is started. Never returns.
[[noreturn]] void LanceShow(const std::vector<std::string>& arguments);

}  // namespace vorn
