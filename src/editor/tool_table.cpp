/*
 * Looks the drawing tools up in one fixed table, by tool for the name and by key for the tool.
 */
#include "editor/tool_table.h"

namespace {

struct ToolKey {
  Tool tool;
  std::string_view key, name;
};

const ToolKey kTools[] = {
    {Tool::Pen, "p", "pen"},
    {Tool::Line, "l", "line"},
    {Tool::Rectangle, "r", "rectangle"},
    {Tool::FilledRectangle, "R", "filled-rectangle"},
    {Tool::Ellipse, "c", "ellipse"},
    {Tool::FilledEllipse, "C", "filled-ellipse"},
    {Tool::Fill, "g", "fill"},
};

}  // namespace

std::string_view ToolName(Tool tool) {
  for (const ToolKey& t : kTools)
    if (t.tool == tool) return t.name;
  return "pen";
}

// Case matters: "r" gives the rectangle, "R" the filled one; a key outside the table gives
// nullopt.
std::optional<Tool> ToolOfKey(std::string_view key) {
  for (const ToolKey& t : kTools)
    if (t.key == key) return t.tool;
  return std::nullopt;
}
