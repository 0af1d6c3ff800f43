// The clipboard as a test puts text on it and reads it back.
#pragma once

#include <string>

namespace kt {

// Replaces the clipboard's content with the text (CF_TEXT).
bool PutClipboardText(const char* text);
// The clipboard's text, "" when it holds none, "<not opened>" when another
// program holds it open.
std::string ClipboardText();

}  // namespace kt
