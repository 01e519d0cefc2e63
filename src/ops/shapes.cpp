#include "ops/shapes.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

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

// At a side of even length the midpoint curve ends in a tip two cells wide,
// and the pairs of cells inside it (several on a flat ellipse) make 2 x 2
// blocks with it. Each such pair moves one cell outwards across the tip (a
// left tip's to the rows above and below it), so the outline is one cell
// thin and still closed and mirrored. The tip is the cells a and a + along;
// inward points into the ellipse.
void ThinTip(std::set<std::pair<int, int>>& cells, CellIndex a, CellIndex along, CellIndex inward) {
  auto at = [&](int k, int side) {
    return std::pair{a.row + k * inward.row + side * along.row, a.column + k * inward.column + side * along.column};
  };
  if (!cells.count(at(0, 0)) || !cells.count(at(0, 1))) return;
  for (int k = 1; cells.count(at(k, 0)) && cells.count(at(k, 1)); ++k) {
    cells.erase(at(k, 0));
    cells.erase(at(k, 1));
    cells.insert(at(k, -1));
    cells.insert(at(k, 2));
  }
}

std::vector<CellIndex> ThinTips(const std::vector<CellIndex>& outline, const Box& box) {
  const int height = box.bottom - box.top + 1, width = box.right - box.left + 1;
  if (height <= 2 || width <= 2) return outline;
  std::set<std::pair<int, int>> cells;
  for (CellIndex c : outline) cells.insert({c.row, c.column});
  if (height % 2 == 0) {
    const int row = box.top + height / 2 - 1;
    ThinTip(cells, {row, box.left}, {1, 0}, {0, 1});
    ThinTip(cells, {row, box.right}, {1, 0}, {0, -1});
  }
  if (width % 2 == 0) {
    const int column = box.left + width / 2 - 1;
    ThinTip(cells, {box.top, column}, {0, 1}, {1, 0});
    ThinTip(cells, {box.bottom, column}, {0, 1}, {-1, 0});
  }
  std::vector<CellIndex> thin;
  for (auto [r, c] : cells) thin.push_back({r, c});
  return thin;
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

namespace {

// The midpoint ellipse of a rectangle of any width and height, odd or even:
// the error term follows the ellipse through one quadrant and every cell is
// placed in all four, so the two halves mirror each other exactly.
std::vector<CellIndex> MidpointEllipse(const Box& box) {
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

}  // namespace

std::vector<CellIndex> EllipseCells(CellIndex a, CellIndex b) {
  const Box box = BoxOf(a, b);
  return ThinTips(MidpointEllipse(box), box);
}

// The rows of the midpoint curve filled, the tips as they are.
std::vector<CellIndex> FilledEllipseCells(CellIndex a, CellIndex b) { return FillRows(MidpointEllipse(BoxOf(a, b))); }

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
