// Operations whose subsystems are still being built; each entry is removed
// when the real operation lands.
#include "files/file_dialog.h"
#include "game/game_loop.h"
#include "game/glyphs.h"
#include "game/scores.h"
#include "ops/mesh_change.h"
#include "ops/region_copy.h"
#include "ops/region_transform.h"
#include "ops/rotate.h"
#include "ops/thickness.h"
#include "shell/editor_help.h"
#include "shell/previews.h"

// An empty body lets the click tables link; Dispatch still waits for the button's release after
// calling it.
void Rotate(Program&, int) {}
void RegionTransform(Program&, int) {}
void RegionCopy(Program&, int) {}
void ThicknessDialog(Program&) {}
void MeshChange(Program&) {}
void ApplyMesh(Program&) {}
void ResampleGrid(Program&, int) {}
void ShowEditorHelp(Program&) {}
void DrawPreview(Program&, int, int, int) {}
void FileDialog(Program&, int) {}
// Throws rather than returns: RunEditor has already left its loop when it calls this, so control
// does not come back to it.
void PlayMineSweeper(Program&) { throw ProgramEnd{0}; }
void CaptureGlyphs(Program&) {}
void DrawGlyph(Program&, int, int, int) {}
// Reads nothing: the times in GameState keep the values they had.
void ReadScores(Program&) {}
void WriteScores(Program&) {}
void RecordWin(Program&, float) {}
void RecordLoss(Program&, float) {}
void ShowScores(Program&) {}
