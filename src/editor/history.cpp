/*
 * Keeps undo and redo as whole copies of the state instead of inverse operations. A change is
 * bracketed by a snapshot taken before it and a comparison after it, and becomes a step only when
 * the two differ. Taking a step back saves the present state on the opposite deque and restores
 * the newest snapshot, so undo and redo share one routine with the deques swapped.
 */
#include "editor/history.h"

#include <algorithm>

#include "editor/dialogs.h"
#include "editor/editor_screen.h"
#include "editor/pattern_store.h"

Snapshot TakeSnapshot(const EditorState& e) {
  Snapshot s;
  auto out = s.cells.begin();
  // Each row must hold at least kRows symbols: copy_n takes that many without looking at the row's
  // length.
  for (const auto& grid : e.Store.grids)
    for (const std::string& row : grid) out = std::copy_n(row.begin(), kRows, out);
  s.meshSize = e.MeshSize;
  s.thickness = e.Thickness;
  s.thickWeight = e.ThickWeight;
  s.thinWeight = e.ThinWeight;
  return s;
}

Snapshot TakeSnapshot(const Program& p) {
  Snapshot s = TakeSnapshot(p.editor);
  s.picked = p.font.picked;
  s.pickedCode = p.font.code;
  s.fontOpening = p.font.opening;
  // An empty record stays a null pointer, which get() reads as empty, so such steps allocate
  // nothing for it.
  if (p.font.record != CharacterRecord{}) s.record.record = std::make_shared<const CharacterRecord>(p.font.record);
  return s;
}

namespace {

bool PickMatches(const Program& p, const Snapshot& s) {
  return p.font.picked == s.picked && p.font.code == s.pickedCode && p.font.opening == s.fontOpening &&
         p.font.record == s.record.get();
}

}  // namespace

bool GridMatches(const EditorState& e, const Snapshot& s, int grid) {
  const size_t k = static_cast<size_t>(grid - 1);
  // A grid fills 64 x 64 = 4096 bytes, so grid 2 starts at cells[4096].
  auto cell = s.cells.begin() + static_cast<std::ptrdiff_t>(k * kRows * kRows);
  for (const std::string& row : e.Store.grids[k]) {
    if (!std::equal(row.begin(), row.begin() + kRows, cell)) return false;
    cell += kRows;
  }
  return true;
}

bool StateMatches(const EditorState& e, const Snapshot& s) {
  return e.MeshSize == s.meshSize && e.Thickness == s.thickness && e.ThickWeight == s.thickWeight &&
         e.ThinWeight == s.thinWeight && GridMatches(e, s, 1) && GridMatches(e, s, 2);
}

void RestoreSnapshot(Program& p, const Snapshot& s) {
  EditorState& e = p.editor;
  auto in = s.cells.begin();
  for (auto& grid : e.Store.grids)
    for (std::string& row : grid) {
      row.assign(in, in + kRows);
      in += kRows;
    }
  // Compared before MeshSize is overwritten below; afterwards the two would be equal and the full
  // redraw would be skipped.
  const bool meshChanged = e.MeshSize != s.meshSize;
  e.MeshSize = s.meshSize;
  e.Thickness = s.thickness;
  e.ThickWeight = s.thickWeight;
  e.ThinWeight = s.thinWeight;
  // A step taken under opening 2 and restored under opening 3 clears the pick; the code and record
  // then keep their present values.
  p.font.picked = s.picked && s.fontOpening == p.font.opening;
  if (p.font.picked) p.font.code = s.pickedCode;
  if (p.font.picked) p.font.record = s.record.get();
  HidePointer(PointerOf(p));
  if (meshChanged) {
    DrawEditorScreen(p);
  } else {
    DrawGrid(p, 1);
    DrawGrid(p, 2);
  }
  RedrawCells(p, 1, true);
  RedrawCells(p, 2, true);
  ShowPointer(PointerOf(p));
}

void RecordStep(Program& p, const Snapshot& before) {
  History& h = p.history;
  if (StateMatches(p.editor, before) && PickMatches(p, before)) return;
  h.redo.clear();
  if (h.undo.size() >= kHistorySteps) h.undo.pop_front();
  h.undo.push_back(before);
}

void BeginStep(Program& p) {
  if (!p.history.pending) p.history.pending = TakeSnapshot(p);
}

void EndStep(Program& p) {
  if (!p.history.pending) return;
  RecordStep(p, *p.history.pending);
  p.history.pending.reset();
}

namespace {

// Takes the newest step of from back, keeping the present state in to.
void TakeBack(Program& p, std::deque<Snapshot>& from, std::deque<Snapshot>& to) {
  // Closes a stroke still in progress, so that Undo takes back that stroke first. If it changed
  // something, RecordStep has emptied redo, and a Redo here only beeps.
  EndStep(p);
  if (from.empty()) return Beep(p);
  to.push_back(TakeSnapshot(p));
  const Snapshot step = from.back();
  from.pop_back();
  RestoreSnapshot(p, step);
}

}  // namespace

void Undo(Program& p) { TakeBack(p, p.history.undo, p.history.redo); }
void Redo(Program& p) { TakeBack(p, p.history.redo, p.history.undo); }
