#pragma once

#include "pc/framebuffer.h"

namespace picture {

// Copies the framebuffer into `copy` (its storage used again, so that a paint need not
// allocate a screen) without the ink of its hinted texts and marks, for a picture that shows
// them as characters: every lit pixel inside a hint's box is cleared unless a line runs
// through it, that is, unless its row or its column runs on lit out of the box, through other
// hints' boxes if need be, to a pixel that no hint's box holds. So an axis under a row of
// marks stays whole while the marks' strokes go. The copy has no hints.
void CopyWithoutHintedInk(const pc::Framebuffer& framebuffer, pc::Framebuffer& copy);

}  // namespace picture
