// Undo and redo. A step is a snapshot of everything a change can alter,
// taken before the change; the operations know nothing of it: the editor
// loop takes the snapshot before it dispatches and keeps it as a step only
// when the state differs afterwards.
#pragma once
#include "editor/program.h"

Snapshot TakeSnapshot(const EditorState& e);
// The editor's state and the character picked from the open font.
Snapshot TakeSnapshot(const Program& p);
// True when the grid's 64 x 64 symbols are those of the snapshot.
bool GridMatches(const EditorState& e, const Snapshot& s, int grid);
// True when nothing a change can alter differs from the snapshot.
bool StateMatches(const EditorState& e, const Snapshot& s);
// Puts the snapshot back and redraws the grids and the mesh mark; the picked
// character comes back when it is one of the font open now.
void RestoreSnapshot(Program& p, const Snapshot& s);

// Keeps the snapshot as an undo step when the state now differs from it;
// the redo steps go, and the oldest step when there are kHistorySteps.
void RecordStep(Program& p, const Snapshot& before);
// A press of a button in the editor begins a change (the first press of a
// stroke takes the snapshot); the release ends it.
void BeginStep(Program& p);
void EndStep(Program& p);
// Runs the action as one step.
template <typename Action>
void RecordChange(Program& p, Action&& action) {
  EndStep(p);
  const Snapshot before = TakeSnapshot(p);
  action();
  RecordStep(p, before);
}

// Both beep and change nothing when there is no step to take back or redo.
void Undo(Program& p);
void Redo(Program& p);
