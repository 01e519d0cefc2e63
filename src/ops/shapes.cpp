#include "ops/shapes.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

struct Box {
  int top, bottom, left, right;
};

Box BoxOf(CellIndex a, CellIndex b) {
  return {std::min(a.row, b.row), std::max(a.row, b.row), std::min(a.column, b.column),
          std::max(a.column, b.column)};
}

// Removes repeated cells (thin shapes meet themselves).
std::vector<CellIndex> Unique(std::vector<CellIndex> cells) {
  auto less = [](CellIndex x, CellIndex y) { return x.row != y.row ? x.row < y.row : x.column < y.column; };
  auto same = [](CellIndex x, CellIndex y) { return x.row == y.row && x.column == y.column; };
  std::sort(cells.begin(), cells.end(), less);
  cells.erase(std::unique(cells.begin(), cells.end(), same), cells.end());
  return cells;
}

// Every cell of each row between the leftmost and the rightmost of the
// outline's cells in that row.
std::vector<CellIndex> FillRows(const std::vector<CellIndex>& outline) {
  std::map<int, std::pair<int, int>> spans;
  for (CellIndex c : outline) {
    auto [it, fresh] = spans.try_emplace(c.row, c.column, c.column);
    if (!fresh) {
      it->second.first = std::min(it->second.first, c.column);
      it->second.second = std::max(it->second.second, c.column);
    }
  }
  std::vector<CellIndex> cells;
  for (const auto& [row, span] : spans)
    for (int c = span.first; c <= span.second; ++c) cells.push_back({row, c});
  return cells;
}

}  // namespace

std::vector<CellIndex> LineCells(CellIndex a, CellIndex b) {
  std::vector<CellIndex> cells;
  const int dc = std::abs(b.column - a.column), dr = -std::abs(b.row - a.row);
  const int sc = a.column < b.column ? 1 : -1, sr = a.row < b.row ? 1 : -1;
  int error = dc + dr;
  for (CellIndex c = a;;) {
    cells.push_back(c);
    if (c.row == b.row && c.column == b.column) break;
    const int twice = 2 * error;
    if (twice >= dr) {
      error += dr;
      c.column += sc;
    }
    if (twice <= dc) {
      error += dc;
      c.row += sr;
    }
  }
  return cells;
}

std::vector<CellIndex> RectangleCells(CellIndex a, CellIndex b) {
  const Box box = BoxOf(a, b);
  std::vector<CellIndex> cells;
  for (int c = box.left; c <= box.right; ++c) {
    cells.push_back({box.top, c});
    cells.push_back({box.bottom, c});
  }
  for (int r = box.top + 1; r < box.bottom; ++r) {
    cells.push_back({r, box.left});
    cells.push_back({r, box.right});
  }
  return Unique(std::move(cells));
}

std::vector<CellIndex> FilledRectangleCells(CellIndex a, CellIndex b) {
  const Box box = BoxOf(a, b);
  std::vector<CellIndex> cells;
  cells.reserve(static_cast<size_t>((box.bottom - box.top + 1) * (box.right - box.left + 1)));
  for (int r = box.top; r <= box.bottom; ++r)
    for (int c = box.left; c <= box.right; ++c) cells.push_back({r, c});
  return cells;
}

// The midpoint ellipse of a rectangle of any width and height, odd or even:
// the error term follows the ellipse through one quadrant and every cell is
// placed in all four, so the two halves mirror each other exactly.
std::vector<CellIndex> EllipseCells(CellIndex a, CellIndex b) {
  const Box box = BoxOf(a, b);
  int64_t x0 = box.left, x1 = box.right, y0 = box.top, y1 = box.bottom;
  const int64_t w = x1 - x0, h = y1 - y0, hOdd = h & 1;
  int64_t dx = 4 * (1 - w) * h * h, dy = 4 * (hOdd + 1) * w * w;
  int64_t error = dx + dy + hOdd * w * w;
  y0 += (h + 1) / 2;
  y1 = y0 - hOdd;
  const int64_t stepX = 8 * h * h, stepY = 8 * w * w;
  std::vector<CellIndex> cells;
  auto put = [&](int64_t x, int64_t y) { cells.push_back({static_cast<int>(y), static_cast<int>(x)}); };
  do {
    put(x1, y0);
    put(x0, y0);
    put(x0, y1);
    put(x1, y1);
    const int64_t twice = 2 * error;
    if (twice <= dy) {
      ++y0;
      --y1;
      error += dy += stepY;
    }
    if (twice >= dx || 2 * error > dy) {
      ++x0;
      --x1;
      error += dx += stepX;
    }
  } while (x0 <= x1);
  // A flat ellipse (width 1 or 2) stops early: its tips go up and down the
  // two middle columns to the top and bottom sides.
  while (y0 - y1 <= h) {
    put(x0 - 1, y0);
    put(x1 + 1, y0++);
    put(x0 - 1, y1);
    put(x1 + 1, y1--);
  }
  return Unique(std::move(cells));
}

std::vector<CellIndex> FilledEllipseCells(CellIndex a, CellIndex b) { return FillRows(EllipseCells(a, b)); }

std::vector<CellIndex> ShapeCells(Tool tool, CellIndex a, CellIndex b) {
  switch (tool) {
    case Tool::Line: return LineCells(a, b);
    case Tool::Rectangle: return RectangleCells(a, b);
    case Tool::FilledRectangle: return FilledRectangleCells(a, b);
    case Tool::Ellipse: return EllipseCells(a, b);
    case Tool::FilledEllipse: return FilledEllipseCells(a, b);
    default: return {b};
  }
}
