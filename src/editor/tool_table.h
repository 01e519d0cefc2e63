// The drawing tools by name and by the key that chooses each.
#pragma once
#include <optional>
#include <string_view>

#include "editor/program.h"

// "pen", "line", "rectangle", "filled-rectangle", "ellipse",
// "filled-ellipse", "fill".
std::string_view ToolName(Tool tool);
// The tool a key chooses: p l r R c C g.
std::optional<Tool> ToolOfKey(std::string_view key);
