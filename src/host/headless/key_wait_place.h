#pragma once

#include <string>

#include "pc/machine.h"

namespace host {

// Where the program waits for a key, in words a user recognises from the screen: "the prompt
// 'Y variables:'" (the text before the cursor up to its colon), "the menu 'Select Operation'"
// (the title of the pop-up menu), "the graphics screen", or else the screen's first line.
std::string KeyWaitPlace(const pc::Machine& machine);

}  // namespace host
