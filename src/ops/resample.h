// The weighted resampling shared by Shrink, the mesh change and the loader.
#pragma once
#include <array>
#include <string>

#include "editor/program.h"

// Weight that source cell (sr, sc) gives target cell (tr, tc): 1 / the
// distance of their centres in dots, 1 where the centres coincide. ps is the
// source pitch, py and px the target pitches, all in dots.
float CellWeight(int tr, int tc, float py, float px, int sr, int sc, float ps);

// Resamples the h x w block held in rows 1..h of source (a cell is set when its
// symbol is "#") into a th x tw block of "#" and "-", written into symbols
// 1..tw of rows 1..th of target; symbols beyond tw are kept (a row shorter than
// tw is lengthened). source and target may be the same rows: the result is
// written only after every weight is summed. Sums in WeightTable, which is all
// 0 again on return; the threshold follows ThickWeight and ThinWeight.
void ResampleBlock(EditorState& e, const std::array<std::string, kRows>& source, int h, int w, int th, int tw,
                   float ps, float py, float px, std::array<std::string, kRows>& target);
