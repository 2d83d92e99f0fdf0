// A build without line editing: the terminal's own line discipline serves.
#include "platform/terminal_editor.h"

std::unique_ptr<LineEditor> open_terminal_editor() { return nullptr; }
